// The fifteen component creators of the factory, in registration order.
#include "Engine/Audio/SoundComponent.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Entity/TypeName.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/LightComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/ParticleEmitter.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/ButtonComponent.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/RigidBodyComponent.h"

// Turns a type known at compile time into virtual calls, so the factory can add or remove a
// component on an entity through the common Concept base. It holds no data; the entity passed in
// is the only thing changed.
template <class T>
struct Factory::WrapComponent::Wrapper final : Factory::WrapComponent::Concept
{
    void Add(Entity& entity) override { entity.AddComponent<T>(); }
    void Remove(Entity& entity) override { entity.RemoveComponent<T>(); }
    int TypeId() const override { return ComponentTypeId<T>; }
};

namespace
{
template <class T>
void Register(decltype(Factory::wrappers)& wrappers)
{
    // One stateless creator per type for the whole run.
    static Factory::WrapComponent::Wrapper<T> wrapper;
    // Keyed by the type's name. The pointer refers to a static object, so it stays valid for the
    // rest of the run and must not be deleted. Registering a type again stores the same pointer.
    wrappers[TypeName<T>()] = &wrapper;
}
} // namespace

// The order here differs from the id order in ComponentTypes.cpp without harm, because each
// creator reads its id from ComponentTypeId.
void Factory::RegisterComponents()
{
    Register<ScriptComponent>(wrappers);
    Register<Transform>(wrappers);
    Register<RigidBodyComponent>(wrappers);
    Register<ModelRenderer>(wrappers);
    Register<ColliderComponent>(wrappers);
    Register<Camera>(wrappers);
    Register<LightComponent>(wrappers);
    Register<ParticleEmitter>(wrappers);
    Register<UIRenderer>(wrappers);
    Register<SoundComponent>(wrappers);
    Register<HierarchyComponent>(wrappers);
    Register<FontComponent>(wrappers);
    Register<ButtonComponent>(wrappers);
    Register<ParticleEmitter_2>(wrappers);
    Register<BillboardComponent>(wrappers);
}
