#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HandleRemap.h"
#include "Engine/Entity/Reflection.h"

namespace
{
// The child of e named n, appended when e has none.
XMLHandle Target(XMLHandle& e, const std::string& n)
{
    return e.GetOrAddChild(n, 1);
}

float FloatOf(const pugi::xml_attribute& a)
{
    return PropertySerializer::ParseFloat(a.value());
}

// Axis attributes "x", "y", "z" and "w" of child, each from its first
// occurrence; the attributes are walked once.
template <class V>
void ReadVector(pugi::xml_node child, V& v, int count)
{
    float* values = &v.x;
    unsigned seen = 0;
    const unsigned all = (1u << count) - 1u;
    for (pugi::xml_attribute a = child.first_attribute(); a && seen != all; a = a.next_attribute())
    {
        const char* name = a.name();
        if (name[0] == '\0' || name[1] != '\0')
            continue;
        const int axis = name[0] == 'x' ? 0 : name[0] == 'y' ? 1 : name[0] == 'z' ? 2 : name[0] == 'w' ? 3 : -1;
        if (axis < 0 || axis >= count || (seen & (1u << axis)))
            continue;
        seen |= 1u << axis;
        values[axis] = FloatOf(a);
    }
}

// Readers of one variable from its element (the first child named after
// it), the variable's name being also its attribute's. A missing
// attribute leaves the value as it is.
using ChildReader = void (*)(pugi::xml_node child, const char* name, void* field);

void IntFrom(pugi::xml_node c, const char* n, void* f)
{
    if (pugi::xml_attribute a = c.attribute(n))
        *static_cast<std::int32_t*>(f) = static_cast<std::int32_t>(a.as_int());
}
void FloatFrom(pugi::xml_node c, const char* n, void* f)
{
    if (pugi::xml_attribute a = c.attribute(n))
        *static_cast<float*>(f) = FloatOf(a);
}
void BoolFrom(pugi::xml_node c, const char* n, void* f)
{
    // Stored as a byte 0 or 1, never another value.
    if (pugi::xml_attribute a = c.attribute(n))
        *static_cast<bool*>(f) = a.as_bool();
}
void Vec2From(pugi::xml_node c, const char*, void* f)
{
    ReadVector(c, *static_cast<Vec2*>(f), 2);
}
void Vec3From(pugi::xml_node c, const char*, void* f)
{
    ReadVector(c, *static_cast<Vec3*>(f), 3);
}
void Vec4From(pugi::xml_node c, const char*, void* f)
{
    ReadVector(c, *static_cast<Vec4*>(f), 4);
}
void StringFrom(pugi::xml_node c, const char* n, void* f)
{
    if (pugi::xml_attribute a = c.attribute(n))
        *static_cast<std::string*>(f) = a.value();
}
void EntityRefFrom(pugi::xml_node c, const char* n, void* f)
{
    HandleRemap::Instance().AddReference(c.attribute(n).as_uint(0), static_cast<Handle*>(f));
}

// The variable's element under e, then the child reader on it.
template <ChildReader Read>
void ReadChild(XMLHandle& e, const std::string& n, void* f)
{
    if (XMLHandle child = e.Child(n))
        Read(child.node, n.c_str(), f);
}

template <class V>
void WriteVector(XMLHandle& e, const std::string& n, const V& v, int count)
{
    XMLHandle child = Target(e, n);
    static const char* const axes[] = {"x", "y", "z", "w"};
    const float* values = &v.x;
    for (int i = 0; i < count; ++i)
        child.SetFloatAttribute(axes[i], values[i]);
}
} // namespace

namespace PropertySerializer
{
namespace
{
// The files hold their numbers as the writer prints them ("-12.500000"):
// such text, up to 15 digits and nothing after them, is read here in a few
// steps instead of strtod's general ones. The digits make an exact integer
// m (below 2^53) and 10^k is exact, so m / 10^k is one correctly rounded
// operation: the very double strtod returns. Anything else is strtod's.
bool PlainDecimal(const char* text, double& out)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    // The whole part's digits, then the fraction's, each in a loop of its
    // own; the count is checked once at the end (longer text wraps the
    // unsigned mantissa harmlessly and goes to strtod).
    std::uint64_t mantissa = 0;
    const char* first = p;
    for (; static_cast<unsigned>(*p - '0') < 10u; ++p)
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    const std::ptrdiff_t whole = p - first;
    std::ptrdiff_t fraction = 0;
    if (*p == '.')
    {
        const char* point = ++p;
        for (; static_cast<unsigned>(*p - '0') < 10u; ++p)
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
        fraction = p - point;
    }
    if (*p != '\0' || whole + fraction == 0 || whole + fraction > 15)
        return false;
    const double value = static_cast<double>(mantissa) / kPowers[fraction];
    out = negative ? -value : value;
    return true;
}
} // namespace

float ParseFloat(const char* text)
{
    double d = 0.0;
    if (!PlainDecimal(text, d))
    {
        // Parsed in the "C" locale whatever the process locale is, so files
        // read the same everywhere.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        d = cLocale ? strtod_l(text, nullptr, cLocale) : std::strtod(text, nullptr);
    }
    // Out-of-range values become infinities, as the IEEE narrowing does,
    // without relying on an out-of-range conversion.
    if (d > static_cast<double>(std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::infinity();
    if (d < -static_cast<double>(std::numeric_limits<float>::max()))
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

void WriteInt(XMLHandle& e, const std::string& n, void* f)
{
    Target(e, n).SetAttribute<int>(n, *static_cast<std::int32_t*>(f));
}
void WriteFloat(XMLHandle& e, const std::string& n, void* f)
{
    Target(e, n).SetFloatAttribute(n, *static_cast<float*>(f));
}
void WriteBool(XMLHandle& e, const std::string& n, void* f)
{
    Target(e, n).SetByteAttribute(n, *static_cast<bool*>(f) ? 1 : 0);
}
void WriteVec2(XMLHandle& e, const std::string& n, void* f)
{
    WriteVector(e, n, *static_cast<Vec2*>(f), 2);
}
void WriteVec3(XMLHandle& e, const std::string& n, void* f)
{
    WriteVector(e, n, *static_cast<Vec3*>(f), 3);
}
void WriteVec4(XMLHandle& e, const std::string& n, void* f)
{
    WriteVector(e, n, *static_cast<Vec4*>(f), 4);
}
void WriteString(XMLHandle& e, const std::string& n, void* f)
{
    Target(e, n).SetAttribute(n, *static_cast<std::string*>(f));
}
void WriteEntityRef(XMLHandle& e, const std::string& n, void* f)
{
    // No entity (null or stale handle) is written as id 0, which no
    // entity of the system carries.
    const Entity* entity = static_cast<Handle*>(f)->Get<Entity>();
    Target(e, n).SetAttribute<unsigned>(n, entity ? static_cast<unsigned>(entity->entityID) : 0u);
}

void ReadInt(XMLHandle& e, const std::string& n, void* f)
{
    ReadChild<IntFrom>(e, n, f);
}
void ReadFloat(XMLHandle& e, const std::string& n, void* f)
{
    ReadChild<FloatFrom>(e, n, f);
}
void ReadBool(XMLHandle& e, const std::string& n, void* f)
{
    ReadChild<BoolFrom>(e, n, f);
}
void ReadVec2(XMLHandle& e, const std::string& n, void* f)
{
    ReadChild<Vec2From>(e, n, f);
}
void ReadVec3(XMLHandle& e, const std::string& n, void* f)
{
    ReadChild<Vec3From>(e, n, f);
}
void ReadVec4(XMLHandle& e, const std::string& n, void* f)
{
    ReadChild<Vec4From>(e, n, f);
}
void ReadString(XMLHandle& e, const std::string& n, void* f)
{
    ReadChild<StringFrom>(e, n, f);
}
void ReadEntityRef(XMLHandle& e, const std::string& n, void* f)
{
    ReadChild<EntityRefFrom>(e, n, f);
}
} // namespace PropertySerializer

namespace Reflection
{
void RegisterVariables(VariableMap& map, const VariableList& list)
{
    try
    {
        VariableMap temporary;
        temporary.max_load_factor(1.0f);
        for (const auto& entry : list)
            temporary.emplace(entry.first, entry.second);
        map.clear();
        map.max_load_factor(temporary.max_load_factor());
        map.rehash(temporary.bucket_count());
        for (const auto& entry : temporary)
            map.insert(entry);
    }
    catch (...)
    {
        map = VariableMap();
        throw;
    }
}

void SerializeVariables(const VariableMap& map, void* object, XMLHandle& element)
{
    if (!element)
        return;
    for (const auto& [name, info] : map)
    {
        auto writer = XMLWriters.find(info.typeCode);
        if (writer != XMLWriters.end())
            writer->second(element, name, static_cast<unsigned char*>(object) + info.offset);
    }
}

void DeserializeVariables(const VariableMap& map, void* object, XMLHandle& element)
{
    if (!element)
        return;
    // The child reader of each type code's table reader, found once.
    static const auto readers = [] {
        using namespace PropertySerializer;
        const std::pair<XMLReadFunction, ChildReader> pairs[] = {
            {&ReadInt, &IntFrom},       {&ReadFloat, &FloatFrom},         {&ReadBool, &BoolFrom},
            {&ReadVec2, &Vec2From},     {&ReadVec3, &Vec3From},           {&ReadVec4, &Vec4From},
            {&ReadString, &StringFrom}, {&ReadEntityRef, &EntityRefFrom},
        };
        std::array<ChildReader, 256> byCode{};
        for (const auto& [code, reader] : XMLReaders)
            for (const auto& [tableReader, childReader] : pairs)
                if (reader == tableReader)
                    byCode[code] = childReader;
        return byCode;
    }();

    // Each variable reads the first child named after it, as a look-up by
    // name would find it; the children are walked once instead of once
    // per variable.
    constexpr std::size_t kSeenOnStack = 32;
    const VariableInfo* seenOnStack[kSeenOnStack];
    std::vector<const VariableInfo*> seenOnHeap;
    std::size_t seen = 0;
    for (pugi::xml_node child = element.node.first_child(); child && seen < map.size(); child = child.next_sibling())
    {
        const char* text = child.name();
        if (!*text)
            continue;
        auto it = map.find(std::string_view(text));
        if (it == map.end())
            continue;
        const VariableInfo* info = &it->second;
        const VariableInfo* const* first = seen <= kSeenOnStack ? seenOnStack : seenOnHeap.data();
        if (std::find(first, first + seen, info) != first + seen)
            continue; // a later element of the same name
        if (seen < kSeenOnStack)
            seenOnStack[seen] = info;
        else
        {
            if (seen == kSeenOnStack)
                seenOnHeap.assign(seenOnStack, seenOnStack + kSeenOnStack);
            seenOnHeap.push_back(info);
        }
        ++seen;
        if (ChildReader reader = readers[info->typeCode])
            reader(child, it->first.c_str(), static_cast<unsigned char*>(object) + info->offset);
    }
}
} // namespace Reflection
