#include <array>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HandleRemap.h"
#include "Engine/Entity/Reflection.h"

namespace
{
    // The child of e named n, appended when e has none.
    XMLHandle Target(XMLHandle& e, const std::string& n) { return e.GetOrAddChild(n, 1); }

    // Reads attribute a of the first child of e named n into value with
    // convert; anything missing leaves value unchanged.
    template <class V, class F>
    void ReadAttribute(const XMLHandle& child, const char* a, V& value, F convert)
    {
        if (pugi::xml_attribute attribute = child.Attribute(a))
            value = convert(attribute);
    }

    float FloatOf(const pugi::xml_attribute& a) { return PropertySerializer::ParseFloat(a.value()); }

    // Axis attributes "x", "y", "z" and "w" of the first child of e named n,
    // each from its first occurrence; the attributes are walked once.
    template <class V>
    void ReadVector(XMLHandle& e, const std::string& n, V& v, int count)
    {
        XMLHandle child = e.Child(n);
        if (!child)
            return;
        float* values = &v.x;
        unsigned seen = 0;
        const unsigned all = (1u << count) - 1u;
        for (pugi::xml_attribute a = child.node.first_attribute(); a && seen != all; a = a.next_attribute())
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

    template <class V>
    void WriteVector(XMLHandle& e, const std::string& n, const V& v, int count)
    {
        XMLHandle child = Target(e, n);
        static const char* const axes[] = {"x", "y", "z", "w"};
        const float* values = &v.x;
        for (int i = 0; i < count; ++i)
            child.SetFloatAttribute(axes[i], values[i]);
    }
}

namespace PropertySerializer
{
    float ParseFloat(const char* text)
    {
        // Parsed in the "C" locale whatever the process locale is, so files
        // read the same everywhere.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        const double d = cLocale ? strtod_l(text, nullptr, cLocale) : std::strtod(text, nullptr);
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
    void WriteVec2(XMLHandle& e, const std::string& n, void* f) { WriteVector(e, n, *static_cast<Vec2*>(f), 2); }
    void WriteVec3(XMLHandle& e, const std::string& n, void* f) { WriteVector(e, n, *static_cast<Vec3*>(f), 3); }
    void WriteVec4(XMLHandle& e, const std::string& n, void* f) { WriteVector(e, n, *static_cast<Vec4*>(f), 4); }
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
        XMLHandle child = e.Child(n);
        ReadAttribute(child, n.c_str(), *static_cast<std::int32_t*>(f),
                      [](const pugi::xml_attribute& a) { return static_cast<std::int32_t>(a.as_int()); });
    }
    void ReadFloat(XMLHandle& e, const std::string& n, void* f)
    {
        XMLHandle child = e.Child(n);
        ReadAttribute(child, n.c_str(), *static_cast<float*>(f), FloatOf);
    }
    void ReadBool(XMLHandle& e, const std::string& n, void* f)
    {
        XMLHandle child = e.Child(n);
        // Stored as a byte 0 or 1, never another value.
        ReadAttribute(child, n.c_str(), *static_cast<bool*>(f),
                      [](const pugi::xml_attribute& a) { return a.as_bool(); });
    }
    void ReadVec2(XMLHandle& e, const std::string& n, void* f) { ReadVector(e, n, *static_cast<Vec2*>(f), 2); }
    void ReadVec3(XMLHandle& e, const std::string& n, void* f) { ReadVector(e, n, *static_cast<Vec3*>(f), 3); }
    void ReadVec4(XMLHandle& e, const std::string& n, void* f) { ReadVector(e, n, *static_cast<Vec4*>(f), 4); }
    void ReadString(XMLHandle& e, const std::string& n, void* f)
    {
        XMLHandle child = e.Child(n);
        ReadAttribute(child, n.c_str(), *static_cast<std::string*>(f),
                      [](const pugi::xml_attribute& a) { return std::string(a.value()); });
    }
    void ReadEntityRef(XMLHandle& e, const std::string& n, void* f)
    {
        XMLHandle child = e.Child(n);
        if (!child)
            return;
        HandleRemap::Instance().AddReference(child.Attribute(n).as_uint(0), static_cast<Handle*>(f));
    }
}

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
        // The reader table by type code, looked up once per run rather than
        // hashed for every variable of every object loaded.
        static const auto readers = [] {
            std::array<XMLReadFunction, 256> byCode{};
            for (const auto& [code, reader] : XMLReaders)
                byCode[code] = reader;
            return byCode;
        }();
        for (const auto& [name, info] : map)
            if (XMLReadFunction reader = readers[info.typeCode])
                reader(element, name, static_cast<unsigned char*>(object) + info.offset);
    }
}
