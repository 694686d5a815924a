#pragma once

// Reflected variables: every component and script class lists its saved and
// editable variables (name, byte offset, type code, flags). Through that list
// an object is written to XML and read back, the inspector draws it and the
// undo records address single variables by name.
//
// Declaring a reflected class:
//
//     // Camera.h
//     #include "Engine/Entity/Reflection.h"
//     class Camera : public Component<Camera, Transform>
//     {
//     public:
//         HW_REFLECTED_CLASS(Camera)  // Serialize, Deserialize, GetVariable, Variables, RegisterVariables
//         explicit Camera(Entity* owner);
//         std::string cam_name;       // reflected fields are public and named as in data files
//         float fieldOfView = 60.0f;
//     };
//
//     // Camera.cpp (the list in registration order; the field's type is checked
//     // against the type code at compile time)
//     HW_REGISTER_VARIABLES(Camera,
//         HW_VARIABLE(cam_name, TypeCode::String, VariableFlags::Shown),
//         HW_VARIABLE(fieldOfView, TypeCode::Float, VariableFlags::Shown))
//
// A class that must do more after reading (or writes its own form) uses
// HW_REFLECTED_VARIABLES(Class) instead, which leaves Serialize/Deserialize to
// the class; SerializeVariables/DeserializeVariables do the generic walk. Script
// classes use HW_REFLECTED_SCRIPT(Class), which overrides Script's virtuals.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Core/StringMap.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Handle.h"

namespace TypeCode
{
inline constexpr std::uint8_t Int = 1;
inline constexpr std::uint8_t Float = 2;
inline constexpr std::uint8_t Bool = 3;
inline constexpr std::uint8_t Vector2 = 4;
inline constexpr std::uint8_t Vector3 = 5;
inline constexpr std::uint8_t Vector4 = 6;
inline constexpr std::uint8_t String = 7;
inline constexpr std::uint8_t EntityRef = 8;
inline constexpr std::uint8_t Enum = 10;      // int holding an enumeration value
inline constexpr std::uint8_t AssetName = 11; // string naming an asset file
inline constexpr std::uint8_t IntEditor = 12; // int shown with the int editor in scripts
} // namespace TypeCode

// Read by the editor only; saving and loading ignore them.
namespace VariableFlags
{
inline constexpr std::uint32_t None = 0x0;
inline constexpr std::uint32_t Marked = 0x1;        // carried by some script variables
inline constexpr std::uint32_t Shown = 0x2;         // a row of the inspector
inline constexpr std::uint32_t Range01 = 0x4;       // 0..1, step 0.01
inline constexpr std::uint32_t Range255 = 0x8;      // 0..255, step 1
inline constexpr std::uint32_t RangeSigned1 = 0x10; // -1..1, step 0.01
inline constexpr std::uint32_t ParentRelative = 0x20;
inline constexpr std::uint32_t LightDirectional = 0x40;
inline constexpr std::uint32_t LightSpot = 0x80;
inline constexpr std::uint32_t LightPoint = 0x100;
inline constexpr std::uint32_t LightAny = 0x200;
} // namespace VariableFlags

struct VariableInfo
{
    std::int32_t offset = 0;
    std::uint8_t typeCode = 0;
    std::uint32_t flags = 0;
};

// Name (exact, case-sensitive) to variable; one per class, filled before the
// entry point and only read afterwards.
using VariableMap = StringMap<VariableInfo>;
// A class's registration list, in registration order.
using VariableList = std::vector<std::pair<std::string, VariableInfo>>;

using XMLWriteFunction = void (*)(XMLHandle& element, const std::string& name, void* field);
using XMLReadFunction = void (*)(XMLHandle& element, const std::string& name, void* field);

// The XML form of each value kind. Writers take or append the child named
// after the variable; readers change nothing they cannot find.
namespace PropertySerializer
{
void WriteInt(XMLHandle& e, const std::string& n, void* f);
void WriteFloat(XMLHandle& e, const std::string& n, void* f);
void WriteBool(XMLHandle& e, const std::string& n, void* f);
void WriteVec2(XMLHandle& e, const std::string& n, void* f);
void WriteVec3(XMLHandle& e, const std::string& n, void* f);
void WriteVec4(XMLHandle& e, const std::string& n, void* f);
void WriteString(XMLHandle& e, const std::string& n, void* f);
void WriteEntityRef(XMLHandle& e, const std::string& n, void* f);

void ReadInt(XMLHandle& e, const std::string& n, void* f);
void ReadFloat(XMLHandle& e, const std::string& n, void* f);
void ReadBool(XMLHandle& e, const std::string& n, void* f);
void ReadVec2(XMLHandle& e, const std::string& n, void* f);
void ReadVec3(XMLHandle& e, const std::string& n, void* f);
void ReadVec4(XMLHandle& e, const std::string& n, void* f);
void ReadString(XMLHandle& e, const std::string& n, void* f);
void ReadEntityRef(XMLHandle& e, const std::string& n, void* f);

// Float attribute text as the C library's strtod reads it (in the "C"
// locale), narrowed to float: 0 without a number, text after it ignored.
// Integers and bools use pugixml's own attribute conversions.
float ParseFloat(const char* text);
} // namespace PropertySerializer

// Type code to writer and reader; exactly the eleven codes in use (none for 0 or 9).
inline const std::unordered_map<std::uint8_t, XMLWriteFunction> XMLWriters = {
    {TypeCode::Int, &PropertySerializer::WriteInt},       {TypeCode::Float, &PropertySerializer::WriteFloat},
    {TypeCode::Bool, &PropertySerializer::WriteBool},     {TypeCode::Vector2, &PropertySerializer::WriteVec2},
    {TypeCode::Vector3, &PropertySerializer::WriteVec3},  {TypeCode::Vector4, &PropertySerializer::WriteVec4},
    {TypeCode::String, &PropertySerializer::WriteString}, {TypeCode::EntityRef, &PropertySerializer::WriteEntityRef},
    {TypeCode::Enum, &PropertySerializer::WriteInt},      {TypeCode::AssetName, &PropertySerializer::WriteString},
    {TypeCode::IntEditor, &PropertySerializer::WriteInt},
};
inline const std::unordered_map<std::uint8_t, XMLReadFunction> XMLReaders = {
    {TypeCode::Int, &PropertySerializer::ReadInt},       {TypeCode::Float, &PropertySerializer::ReadFloat},
    {TypeCode::Bool, &PropertySerializer::ReadBool},     {TypeCode::Vector2, &PropertySerializer::ReadVec2},
    {TypeCode::Vector3, &PropertySerializer::ReadVec3},  {TypeCode::Vector4, &PropertySerializer::ReadVec4},
    {TypeCode::String, &PropertySerializer::ReadString}, {TypeCode::EntityRef, &PropertySerializer::ReadEntityRef},
    {TypeCode::Enum, &PropertySerializer::ReadInt},      {TypeCode::AssetName, &PropertySerializer::ReadString},
    {TypeCode::IntEditor, &PropertySerializer::ReadInt},
};

namespace Reflection
{
// Makes map an exact copy of the map built from list (first entry of a
// repeated name wins). On failure the map is left empty and the failure
// propagates.
void RegisterVariables(VariableMap& map, const VariableList& list);

void SerializeVariables(const VariableMap& map, void* object, XMLHandle& element);
void DeserializeVariables(const VariableMap& map, void* object, XMLHandle& element);

inline void* GetVariable(const VariableMap& map, void* object, const std::string& name)
{
    auto it = map.find(name);
    if (it == map.end())
        return nullptr;
    return static_cast<unsigned char*>(object) + it->second.offset;
}

// The C++ type that holds a variable of each type code: the one table that
// registration checks every field against at compile time (MakeVariable), and
// that everything reading a variable through its untyped address (editors,
// undo) asks through CodeHolds, so a variable is only ever read as the type it
// was registered with.
#define HW_TYPE_CODES(X)                                                                                               \
    X(TypeCode::Int, std::int32_t)                                                                                     \
    X(TypeCode::Float, float)                                                                                          \
    X(TypeCode::Bool, bool)                                                                                            \
    X(TypeCode::Vector2, Vec2)                                                                                         \
    X(TypeCode::Vector3, Vec3)                                                                                         \
    X(TypeCode::Vector4, Vec4)                                                                                         \
    X(TypeCode::String, std::string)                                                                                   \
    X(TypeCode::EntityRef, Handle)                                                                                     \
    X(TypeCode::Enum, std::int32_t)                                                                                    \
    X(TypeCode::AssetName, std::string)                                                                                \
    X(TypeCode::IntEditor, std::int32_t)

template <std::uint8_t Code>
struct CodeValue
{
    using Type = void; // not a type code
};
#define HW_CODE_VALUE(code, type)                                                                                      \
    template <>                                                                                                        \
    struct CodeValue<code>                                                                                             \
    {                                                                                                                  \
        using Type = type;                                                                                             \
    };
HW_TYPE_CODES(HW_CODE_VALUE)
#undef HW_CODE_VALUE

// Whether a field of type F may be bound with type code Code.
template <class F, std::uint8_t Code>
constexpr bool FieldMatches()
{
    using Held = typename CodeValue<Code>::Type;
    if constexpr (std::is_void_v<Held>)
        return false;
    else if constexpr (Code == TypeCode::Enum && std::is_enum_v<F>)
        return sizeof(F) == sizeof(std::int32_t);
    else
        return std::is_same_v<F, Held>;
}

// Whether a variable registered with type code `code` may be read as a V.
template <class V>
constexpr bool CodeHolds(std::uint8_t code)
{
#define HW_CODE_HOLDS(c, type)                                                                                         \
    case c:                                                                                                            \
        return std::is_same_v<V, type>;
    switch (code)
    {
        HW_TYPE_CODES(HW_CODE_HOLDS)
    default:
        return false;
    }
#undef HW_CODE_HOLDS
}

template <class F, std::uint8_t Code>
std::pair<std::string, VariableInfo> MakeVariable(const char* name, std::size_t offset, std::uint32_t flags)
{
    static_assert(FieldMatches<F, Code>(), "field type does not match its type code");
    return {name, VariableInfo{static_cast<std::int32_t>(offset), Code, flags}};
}
} // namespace Reflection

#define HW_REFLECT_CONCAT_(a, b) a##b
#define HW_REFLECT_CONCAT(a, b) HW_REFLECT_CONCAT_(a, b)

// Byte offset of a field. The classes are not standard-layout (they derive
// from component bases), which offsetof supports for non-virtual bases.
#define HW_OFFSETOF(Class, field)                                                                                      \
    ([]() -> std::size_t {                                                                                             \
        _Pragma("GCC diagnostic push")                                                                                 \
            _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"") return offsetof(Class, field);                    \
        _Pragma("GCC diagnostic pop")                                                                                  \
    }())

// One entry of a registration list inside HW_REGISTER_VARIABLES: the field
// named as the variable.
#define HW_VARIABLE(field, code, flags) HW_VARIABLE_NAMED(#field, field, code, flags)

// An entry whose field lies inside a member block (name, member path).
#define HW_VARIABLE_NAMED(name, path, code, flags)                                                                     \
    ::Reflection::MakeVariable<std::remove_cv_t<decltype(std::declval<Self&>().path)>, (code)>(                        \
        name, HW_OFFSETOF(Self, path), (flags))

// Fills Class's variable map by static initialisation, before the entry point.
#define HW_REGISTER_VARIABLES(Class, ...)                                                                              \
    namespace                                                                                                          \
    {                                                                                                                  \
    const bool HW_REFLECT_CONCAT(hwVariablesRegistered_, Class) = [] {                                                 \
        using Self [[maybe_unused]] = Class;                                                                           \
        Class::RegisterVariables(VariableList{__VA_ARGS__});                                                           \
        return true;                                                                                                   \
    }();                                                                                                               \
    }

// The variable table and the by-name access of a class.
#define HW_REFLECTED_VARIABLES(Class)                                                                                  \
public:                                                                                                                \
    static VariableMap& Variables()                                                                                    \
    {                                                                                                                  \
        static VariableMap map;                                                                                        \
        return map;                                                                                                    \
    }                                                                                                                  \
    static void RegisterVariables(const VariableList& list)                                                            \
    {                                                                                                                  \
        ::Reflection::RegisterVariables(Variables(), list);                                                            \
    }                                                                                                                  \
    static const VariableInfo* FindVariable(const std::string& name)                                                   \
    {                                                                                                                  \
        auto it = Variables().find(name);                                                                              \
        return it == Variables().end() ? nullptr : &it->second;                                                        \
    }                                                                                                                  \
    void* GetVariable(const std::string& name)                                                                         \
    {                                                                                                                  \
        return ::Reflection::GetVariable(Variables(), this, name);                                                     \
    }                                                                                                                  \
    void SerializeVariables(XMLHandle& element)                                                                        \
    {                                                                                                                  \
        ::Reflection::SerializeVariables(Variables(), this, element);                                                  \
    }                                                                                                                  \
    void DeserializeVariables(XMLHandle& element)                                                                      \
    {                                                                                                                  \
        ::Reflection::DeserializeVariables(Variables(), this, element);                                                \
    }

// As above, with Serialize/Deserialize doing only the generic walk.
#define HW_REFLECTED_CLASS(Class)                                                                                      \
    HW_REFLECTED_VARIABLES(Class)                                                                                      \
    void Serialize(XMLHandle& element)                                                                                 \
    {                                                                                                                  \
        SerializeVariables(element);                                                                                   \
    }                                                                                                                  \
    void Deserialize(XMLHandle& element)                                                                               \
    {                                                                                                                  \
        DeserializeVariables(element);                                                                                 \
    }

// For script classes: overrides Script::Serialize and Script::Deserialize.
#define HW_REFLECTED_SCRIPT(Class)                                                                                     \
    HW_REFLECTED_VARIABLES(Class)                                                                                      \
    void Serialize(XMLHandle& element) override                                                                        \
    {                                                                                                                  \
        SerializeVariables(element);                                                                                   \
    }                                                                                                                  \
    void Deserialize(XMLHandle& element) override                                                                      \
    {                                                                                                                  \
        DeserializeVariables(element);                                                                                 \
    }
