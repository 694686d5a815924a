/*
 * Lists the fields of ParticleEmitter_2 for the reflection system, both its own members and those
 * inside its settings block.
 */
#include "Engine/Graphics/ParticleEmitter_2.h"

using namespace VariableFlags;

// The emission parameters live in the settings block; their element names are
// the bare field names.
#define HW_SETTING(field, code, flags) HW_VARIABLE_NAMED(#field, settings.field, code, flags)

// HW_SETTING(Alpha, ...) registers settings.Alpha under the name "Alpha", so renaming a field of
// the block renames its element too. The ring basis and its normal are left out because they are
// derived from Ring_normal, as are the running values such as liveCount and emissionAccumulator.
// Of all entries, Blend_Ratio alone carries Range01.
HW_REGISTER_VARIABLES(ParticleEmitter_2,
    HW_VARIABLE(isActive, TypeCode::Bool, Shown),
    HW_VARIABLE(Control_Blend, TypeCode::Bool, Shown),
    HW_VARIABLE(Spawning, TypeCode::Bool, Shown),
    HW_VARIABLE(Warm_Up_Time, TypeCode::Float, Shown),
    HW_VARIABLE(Blend_Ratio, TypeCode::Float, Shown | Range01),
    HW_VARIABLE(Texture, TypeCode::AssetName, Shown),
    HW_SETTING(Tint_Color, TypeCode::Vector3, Shown),
    HW_SETTING(Alpha, TypeCode::Float, Shown),
    HW_SETTING(Tint_Factor, TypeCode::Float, Shown),
    HW_SETTING(Scale, TypeCode::Vector2, Shown),
    HW_SETTING(Lifetime, TypeCode::Vector2, Shown),
    HW_SETTING(Acceleration, TypeCode::Vector3, Shown),
    HW_SETTING(Velocity, TypeCode::Vector2, Shown),
    HW_SETTING(Emit_Direction, TypeCode::Vector3, Shown),
    HW_SETTING(Emission_Rate, TypeCode::Float, Shown),
    HW_SETTING(Fade_Factor, TypeCode::Float, Shown),
    HW_SETTING(Emitter_Type, TypeCode::Enum, Shown),
    HW_SETTING(Angle_Horizontal, TypeCode::Vector2, Shown),
    HW_SETTING(Angle_Vertical, TypeCode::Vector2, Shown),
    HW_SETTING(Line_Vector, TypeCode::Vector3, Shown),
    HW_SETTING(Disc_radius, TypeCode::Float, Shown),
    HW_SETTING(Ring_normal, TypeCode::Vector3, Shown),
    HW_SETTING(Ring_radius, TypeCode::Float, Shown))
