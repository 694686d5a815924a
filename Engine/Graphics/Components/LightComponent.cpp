/*
 * Ties a light record to an entity: the constructor registers it, the destructor removes it, and
 * Update copies the entity's position into it. The record is a member, so its variables are
 * registered as fields of light under plain names.
 */
#include "Engine/Graphics/Components/LightComponent.h"

#include "Engine/Entity/Transform.h"

LightComponent::LightComponent(Entity* o) : Component<LightComponent, Transform>(o), owner(o)
{
    LightRegistry::Instance().CreateLight(&light);
}

LightComponent::~LightComponent()
{
    // Removal goes by light.id, so the id must not be changed while the component lives.
    LightRegistry::Instance().RemoveLight(light.id);
}

void LightComponent::Deserialize(XMLHandle& element)
{
    DeserializeVariables(element);
    // The check needs the type just read, so it has to follow the variables.
    LightRegistry::Instance().ValidateLightType(light.id);
}

void LightComponent::Update(double)
{
    // Only the position follows the entity; the direction stays as stored.
    if (const Transform* t = Get<Transform>())
        light.position = t->trans_;
}

// The variables address the fields of the component's light record.
#define HW_LIGHT_VARIABLE(name, field, code, flags) HW_VARIABLE_NAMED(name, light.field, code, flags)

namespace
{
// This constant exists so that its initialiser runs the registration once; its value is not used.
const bool lightVariablesRegistered = [] {
    using Self = LightComponent;
    LightComponent::RegisterVariables(VariableList{
        HW_LIGHT_VARIABLE("type", type, TypeCode::Enum, 0x0),
        HW_LIGHT_VARIABLE("isActive", isActive, TypeCode::Bool, 0x202),
        HW_LIGHT_VARIABLE("intensity", intensity, TypeCode::Float, 0x202),
        HW_LIGHT_VARIABLE("color", color, TypeCode::Vector3, 0x202),
        HW_LIGHT_VARIABLE("direction", direction, TypeCode::Vector3, 0xD2),
        HW_LIGHT_VARIABLE("innerCone", innerCone, TypeCode::Float, 0x82),
        HW_LIGHT_VARIABLE("outerCone", outerCone, TypeCode::Float, 0x82),
        HW_LIGHT_VARIABLE("linear", linear, TypeCode::Float, 0x182),
        HW_LIGHT_VARIABLE("quadratic", quadratic, TypeCode::Float, 0x182),
    });
    return true;
}();
} // namespace
