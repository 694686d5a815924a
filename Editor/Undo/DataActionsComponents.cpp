// The data actions of the component classes.
#include "Editor/Undo/DataActionClasses.h"
#include "Editor/Undo/UMRDataAction.h"
#include "Engine/Audio/SoundComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/LightComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/ButtonComponent.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/RigidBodyComponent.h"

// Pairs one class with the value-type list, so that naming a class in the component list is enough
// to instantiate its data actions.
#define HW_INSTANTIATE_COMPONENT(T) HW_DATA_VALUE_TYPES(HW_INSTANTIATE_DATA_ACTION, T)

// The line after this one adds Transform for Vec3 alone, rather than for the whole value-type
// list.
HW_DATA_COMPONENTS(HW_INSTANTIATE_COMPONENT)
HW_INSTANTIATE_DATA_ACTION(Transform, Vec3)
