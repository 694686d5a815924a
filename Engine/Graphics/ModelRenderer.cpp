/*
 * Lists the fields of ModelRenderer for the reflection system, each with a type code and flags.
 */
#include "Engine/Graphics/ModelRenderer.h"

using namespace VariableFlags;

// Each type code has to agree with the field's declared type. m_modelName alone is not Shown.
// Range255 goes with the four colours, Range01 with m_tintFactor, m_alpha and Outline_thickness,
// while emissive_factor has no range flag.
HW_REGISTER_VARIABLES(ModelRenderer,
    HW_VARIABLE(m_active, TypeCode::Bool, Shown),
    HW_VARIABLE(cast_shadow, TypeCode::Bool, Shown),
    HW_VARIABLE(Use_water_shader, TypeCode::Bool, Shown),
    HW_VARIABLE(m_tintColor, TypeCode::Vector4, Shown | Range255),
    HW_VARIABLE(m_tintFactor, TypeCode::Float, Shown | Range01),
    HW_VARIABLE(m_tileRepeat, TypeCode::Vector2, Shown),
    HW_VARIABLE(m_modelName, TypeCode::String, None),
    HW_VARIABLE(m_alpha, TypeCode::Float, Shown | Range01),
    HW_VARIABLE(emissive_color, TypeCode::Vector3, Shown | Range255),
    HW_VARIABLE(emissive_factor, TypeCode::Float, Shown),
    HW_VARIABLE(Rim_Color, TypeCode::Vector3, Shown | Range255),
    HW_VARIABLE(Rim_Enabled, TypeCode::Bool, Shown),
    HW_VARIABLE(m_animName, TypeCode::String, Shown),
    HW_VARIABLE(Outlined, TypeCode::Bool, Shown),
    HW_VARIABLE(Outline_thickness, TypeCode::Float, Shown | Range01),
    HW_VARIABLE(Outline_color, TypeCode::Vector4, Shown | Range255))
