#pragma once
// Values of reflected variables reached through GetVariable and their type
// code, for round trips over a class's whole variable table.
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "Engine/Core/Math.h"
#include "Engine/Entity/Reflection.h"

namespace ReflectedValues
{
// A value of the variable's type that no default uses; n keeps them
// distinct. Texts carry the characters XML must escape.
inline void SetDistinct(std::uint8_t code, void* field, int n)
{
    const float f = 100.25f + static_cast<float>(n);
    switch (code)
    {
    case TypeCode::Int:
    case TypeCode::Enum:
    case TypeCode::IntEditor:
        *static_cast<std::int32_t*>(field) = 1000 + n;
        break;
    case TypeCode::Float:
        *static_cast<float*>(field) = f;
        break;
    case TypeCode::Bool:
        *static_cast<bool*>(field) = !*static_cast<bool*>(field);
        break;
    case TypeCode::Vector2:
        *static_cast<Vec2*>(field) = Vec2(f, f + 1);
        break;
    case TypeCode::Vector3:
        *static_cast<Vec3*>(field) = Vec3(f, f + 1, f + 2);
        break;
    case TypeCode::Vector4:
        *static_cast<Vec4*>(field) = Vec4(f, f + 1, f + 2, f + 3);
        break;
    case TypeCode::String:
    case TypeCode::AssetName:
        *static_cast<std::string*>(field) = "value_" + std::to_string(n) + " <&\"'>";
        break;
    default:
        FAIL() << "unexpected type code " << int(code);
    }
}

// Whether two variables of this type code hold the same value (vectors bit
// for bit).
inline bool Same(std::uint8_t code, const void* a, const void* b)
{
    switch (code)
    {
    case TypeCode::Int:
    case TypeCode::Enum:
    case TypeCode::IntEditor:
        return *static_cast<const std::int32_t*>(a) == *static_cast<const std::int32_t*>(b);
    case TypeCode::Float:
        return *static_cast<const float*>(a) == *static_cast<const float*>(b);
    case TypeCode::Bool:
        return *static_cast<const bool*>(a) == *static_cast<const bool*>(b);
    case TypeCode::Vector2:
        return std::memcmp(a, b, sizeof(Vec2)) == 0;
    case TypeCode::Vector3:
        return std::memcmp(a, b, sizeof(Vec3)) == 0;
    case TypeCode::Vector4:
        return std::memcmp(a, b, sizeof(Vec4)) == 0;
    case TypeCode::String:
    case TypeCode::AssetName:
        return *static_cast<const std::string*>(a) == *static_cast<const std::string*>(b);
    default:
        return false;
    }
}
} // namespace ReflectedValues
