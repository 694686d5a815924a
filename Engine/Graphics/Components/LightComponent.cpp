#include "Engine/Graphics/Components/LightComponent.h"

#include "Engine/Entity/Transform.h"

LightComponent::LightComponent(Entity* o) : Component<LightComponent, Transform>(o), owner(o)
{
    LightRegistry::Instance().CreateLight(&light);
}

LightComponent::~LightComponent()
{
    LightRegistry::Instance().RemoveLight(light.id);
}

void LightComponent::Deserialize(XMLHandle& element)
{
    DeserializeVariables(element);
    LightRegistry::Instance().ValidateLightType(light.id);
}

void LightComponent::Update(double)
{
    if (const Transform* t = Get<Transform>())
        light.position = t->trans_;
}

// The variables address the fields of the component's light record.
#define HW_LIGHT_VARIABLE(name, field, type, code, flags)                                                              \
    ::Reflection::MakeVariable<type, code>(name, HW_OFFSETOF(LightComponent, light.field), flags)

namespace
{
const bool lightVariablesRegistered = [] {
    LightComponent::RegisterVariables(VariableList{
        HW_LIGHT_VARIABLE("type", type, std::int32_t, TypeCode::Enum, 0x0),
        HW_LIGHT_VARIABLE("isActive", isActive, bool, TypeCode::Bool, 0x202),
        HW_LIGHT_VARIABLE("intensity", intensity, float, TypeCode::Float, 0x202),
        HW_LIGHT_VARIABLE("color", color, Vec3, TypeCode::Vector3, 0x202),
        HW_LIGHT_VARIABLE("direction", direction, Vec3, TypeCode::Vector3, 0xD2),
        HW_LIGHT_VARIABLE("innerCone", innerCone, float, TypeCode::Float, 0x82),
        HW_LIGHT_VARIABLE("outerCone", outerCone, float, TypeCode::Float, 0x82),
        HW_LIGHT_VARIABLE("linear", linear, float, TypeCode::Float, 0x182),
        HW_LIGHT_VARIABLE("quadratic", quadratic, float, TypeCode::Float, 0x182),
    });
    return true;
}();
} // namespace
