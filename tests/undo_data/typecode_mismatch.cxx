// Built twice by the tests: as is, it must compile; with HW_MISMATCH, a
// registration that binds a float field with the int type code must not.
#include "Engine/Entity/Reflection.h"

struct TypeCodeProbe
{
    HW_REFLECTED_CLASS(TypeCodeProbe)
    float speed = 0.0f;
    std::int32_t count = 0;
};

#ifdef HW_MISMATCH
HW_REGISTER_VARIABLES(TypeCodeProbe, HW_VARIABLE(speed, TypeCode::Int, VariableFlags::Shown))
#else
HW_REGISTER_VARIABLES(TypeCodeProbe, HW_VARIABLE(speed, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(count, TypeCode::IntEditor, VariableFlags::Shown))
#endif
