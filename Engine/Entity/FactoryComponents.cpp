// The fifteen component creators of the factory, in registration order. A
// type is wrapped once its module is in the build.
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Entity/TypeName.h"

#if __has_include("Engine/Entity/ScriptComponent.h") && __has_include("Engine/Entity/ScriptComponent.cpp")
#include "Engine/Entity/ScriptComponent.h"
// Set only when both the header and the source are found: with the header alone, the Register call
// below could compile and then fail to link. RegisterComponents tests the same macro, so the two
// places must change together.
#define HW_WRAP_SCRIPT 1
#endif
#if __has_include("Engine/Physics/RigidBodyComponent.h") && __has_include("Engine/Physics/RigidBodyComponent.cpp")
#include "Engine/Physics/RigidBodyComponent.h"
#define HW_WRAP_RIGIDBODY 1
#endif
#if __has_include("Engine/Graphics/ModelRenderer.h") && __has_include("Engine/Graphics/ModelRenderer.cpp")
#include "Engine/Graphics/ModelRenderer.h"
#define HW_WRAP_MODEL 1
#endif
#if __has_include("Engine/Physics/ColliderComponent.h") && __has_include("Engine/Physics/ColliderComponent.cpp")
#include "Engine/Physics/ColliderComponent.h"
#define HW_WRAP_COLLIDER 1
#endif
#if __has_include("Engine/Graphics/Camera.h") && __has_include("Engine/Graphics/Camera.cpp")
#include "Engine/Graphics/Camera.h"
#define HW_WRAP_CAMERA 1
#endif
#if __has_include("Engine/Graphics/LightComponent.h") && __has_include("Engine/Graphics/LightComponent.cpp")
#include "Engine/Graphics/LightComponent.h"
#define HW_WRAP_LIGHT 1
#endif
#if __has_include("Engine/Graphics/ParticleEmitter.h") && __has_include("Engine/Graphics/ParticleEmitter.cpp")
#include "Engine/Graphics/ParticleEmitter.h"
#define HW_WRAP_PARTICLE 1
#endif
#if __has_include("Engine/Graphics/UIRenderer.h") && __has_include("Engine/Graphics/UIRenderer.cpp")
#include "Engine/Graphics/UIRenderer.h"
#define HW_WRAP_UI 1
#endif
#if __has_include("Engine/Audio/SoundComponent.h") && __has_include("Engine/Audio/SoundComponent.cpp")
#include "Engine/Audio/SoundComponent.h"
#define HW_WRAP_SOUND 1
#endif
#if __has_include("Engine/Graphics/FontComponent.h") && __has_include("Engine/Graphics/FontComponent.cpp")
#include "Engine/Graphics/FontComponent.h"
#define HW_WRAP_FONT 1
#endif
#if __has_include("Engine/Input/ButtonComponent.h") && __has_include("Engine/Input/ButtonComponent.cpp")
#include "Engine/Input/ButtonComponent.h"
// The Input folder is tried first and wins when both folders hold the pair; the Graphics one is
// the fallback. Both branches set the same macro, so a single Register call serves either
// location.
#define HW_WRAP_BUTTON 1
#elif __has_include("Engine/Graphics/ButtonComponent.h") && __has_include("Engine/Graphics/ButtonComponent.cpp")
#include "Engine/Graphics/ButtonComponent.h"
#define HW_WRAP_BUTTON 1
#endif
#if __has_include("Engine/Graphics/ParticleEmitter_2.h") && __has_include("Engine/Graphics/ParticleEmitter_2.cpp")
#include "Engine/Graphics/ParticleEmitter_2.h"
// A macro of its own, since ParticleEmitter_2 is a separate type from ParticleEmitter and both can
// be registered in one build.
#define HW_WRAP_PARTICLE2 1
#endif
#if __has_include("Engine/Graphics/BillboardComponent.h") && __has_include("Engine/Graphics/BillboardComponent.cpp")
#include "Engine/Graphics/BillboardComponent.h"
#define HW_WRAP_BILLBOARD 1
#endif

// Ties a type chosen at run time by name to the templated calls on Entity, which need T at compile
// time. It holds no data, so one object per T serves all entities.
template <class T>
struct Factory::WrapComponent::Wrapper final : Factory::WrapComponent::Concept
{
    void Add(Entity& entity) override { entity.AddComponent<T>(); }
    void Remove(Entity& entity) override { entity.RemoveComponent<T>(); }
};

namespace
{
    // The static exists once per T and lives until the program ends. The table therefore borrows
    // the pointer: dropping an entry must not delete it, and registering again after the table was
    // emptied stores the same address.
    template <class T>
    void Register(std::map<std::string, Factory::WrapComponent::Concept*>& wrappers)
    {
        // One stateless creator per type for the whole run.
        static Factory::WrapComponent::Wrapper<T> wrapper;
        // Assignment replaces an entry already under that name, so repeated calls add no
        // duplicates, but two types sharing a name would leave only the later one.
        wrappers[TypeName<T>()] = &wrapper;
    }
}

// A type whose macro is unset gets no entry, so its name counts as unknown at run time. Without
// Camera.cpp, for example, HW_WRAP_CAMERA stays undefined and the Camera line drops out of the
// build.
void Factory::RegisterComponents()
{
#ifdef HW_WRAP_SCRIPT
    Register<ScriptComponent>(wrappers);
#endif
    // Unguarded, like HierarchyComponent below: their headers are included unconditionally, so a
    // missing one stops the build.
    Register<Transform>(wrappers);
#ifdef HW_WRAP_RIGIDBODY
    Register<RigidBodyComponent>(wrappers);
#endif
#ifdef HW_WRAP_MODEL
    Register<ModelRenderer>(wrappers);
#endif
#ifdef HW_WRAP_COLLIDER
    Register<ColliderComponent>(wrappers);
#endif
#ifdef HW_WRAP_CAMERA
    Register<Camera>(wrappers);
#endif
#ifdef HW_WRAP_LIGHT
    Register<LightComponent>(wrappers);
#endif
#ifdef HW_WRAP_PARTICLE
    Register<ParticleEmitter>(wrappers);
#endif
#ifdef HW_WRAP_UI
    Register<UIRenderer>(wrappers);
#endif
#ifdef HW_WRAP_SOUND
    Register<SoundComponent>(wrappers);
#endif
    Register<HierarchyComponent>(wrappers);
#ifdef HW_WRAP_FONT
    Register<FontComponent>(wrappers);
#endif
#ifdef HW_WRAP_BUTTON
    Register<ButtonComponent>(wrappers);
#endif
#ifdef HW_WRAP_PARTICLE2
    Register<ParticleEmitter_2>(wrappers);
#endif
#ifdef HW_WRAP_BILLBOARD
    // Thirteen guarded types plus the two unguarded ones make the full fifteen; each module left
    // out lowers that by one.
    Register<BillboardComponent>(wrappers);
#endif
}
