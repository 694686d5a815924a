/*
 * Registers the component types during static initialisation, before main, by running a lambda to
 * initialise a constant. The sequence of calls alone sets each type's position.
 */
#include "Engine/Entity/ComponentType.h"

// Declarations are enough here, since registering does not need the full class definitions.
class Transform;
class ScriptComponent;
class RigidBodyComponent;
class ModelRenderer;
class HierarchyComponent;
class ParticleEmitter_2;
class SoundComponent;
class BillboardComponent;
class UIRenderer;
class LightComponent;
class ColliderComponent;
class FontComponent;
class ButtonComponent;
class ParticleEmitter;
class Camera;

namespace
{
// The ids are positions in this fixed order; stored data and the
// factory rely on them, so the order never changes.
const bool componentTypesRegistered = [] {
    // Transform comes first and Camera fifteenth. Inserting a type between them would shift all
    // that follow, so a new one belongs after Camera.
    RegisterComponentType<Transform>();
    RegisterComponentType<ScriptComponent>();
    RegisterComponentType<RigidBodyComponent>();
    RegisterComponentType<ModelRenderer>();
    RegisterComponentType<HierarchyComponent>();
    RegisterComponentType<ParticleEmitter_2>();
    RegisterComponentType<SoundComponent>();
    RegisterComponentType<BillboardComponent>();
    RegisterComponentType<UIRenderer>();
    RegisterComponentType<LightComponent>();
    RegisterComponentType<ColliderComponent>();
    RegisterComponentType<FontComponent>();
    RegisterComponentType<ButtonComponent>();
    RegisterComponentType<ParticleEmitter>();
    RegisterComponentType<Camera>();
    // The value only gives the constant something to hold; the calls above are the purpose.
    return true;
}();
} // namespace
