#pragma once
// The XML access layer: every XML file and in-memory snapshot goes through one
// cache of parsed documents keyed by path, shared and reference-counted by the
// handles that point into them. Single-threaded: no locks, no atomic counts.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

// Open flags, combined by the callers.
namespace XMLFlags
{
constexpr std::uint8_t Read = 1;     // marker for loading callers
constexpr std::uint8_t InMemory = 2; // no file; never counted down, stays cached
constexpr std::uint8_t Save = 4;     // written to its path when released
constexpr std::uint8_t Create = 8;   // a missing file gives an empty document
} // namespace XMLFlags

// One cache entry.
struct XMLFile
{
    // A document file larger than this is refused unread.
    static constexpr std::size_t MaxBytes = std::size_t(64) << 20;

    // The file as read, which the document was parsed in place from: its
    // names and values point into it, so it lives as long as the document.
    std::vector<unsigned char> text;
    pugi::xml_document document;
    std::string path; // cache key and file name, exactly as given
    std::int32_t refCount = 0;
    std::uint8_t flags = 0;   // of the open that created the entry
    // The file on disc did not parse, or exists but could not be read: never
    // write over it.
    bool parseFailed = false;

    // Writes the document to path when force is set or the entry was opened
    // with XMLFlags::Save. Folders are never created; an unopenable file writes
    // nothing. True when the document reached the disc (or nothing was asked).
    bool Save(bool force = false);
};

// Owner of the shared resource maps: the parsed XML documents.
class ResourceManager
{
public:
    static ResourceManager& Instance();
    ~ResourceManager();

    std::unordered_map<std::string, XMLFile> m_documents;

    // False once the map is gone at exit: late handle releases then do nothing.
    static bool Alive();

private:
    ResourceManager();
};

// View of the resource manager's document map.
class XMLCache
{
public:
    static XMLCache& Instance();

    // The entry for path, loaded or created, with one more reference the caller
    // must release. Null when the file is missing and XMLFlags::Create is clear;
    // the entry then stays cached with one reference.
    XMLFile* Open(const std::string& path, const std::string& rootName, std::uint8_t flags);
    // Saves (unless forced saving is off for the entry) and erases the entry
    // whatever its count. An uncached path does nothing.
    void Release(const std::string& path);
    // Erases the entry without saving it.
    void Discard(const std::string& path);
    XMLFile* Find(const std::string& path);

private:
    XMLCache() = default;
};

class XMLHandle;

// Position in a Children() range.
class XMLIterator
{
public:
    XMLIterator() = default;
    XMLIterator(pugi::xml_node current, pugi::xml_node parent, XMLFile* file)
        : m_current(current), m_parent(parent), m_file(file)
    {}

    XMLHandle operator*() const;
    XMLIterator& operator++()
    {
        m_current = m_current.next_sibling();
        return *this;
    }
    XMLIterator operator++(int)
    {
        XMLIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const XMLIterator& o) const { return m_current == o.m_current; }
    bool operator!=(const XMLIterator& o) const { return !(*this == o); }

private:
    pugi::xml_node m_current;
    pugi::xml_node m_parent;
    XMLFile* m_file = nullptr;
};

// Every child node of an element in document order. Holds no reference itself.
struct XMLRange
{
    XMLIterator first, last;
    XMLIterator begin() const { return first; }
    XMLIterator end() const { return last; }
};

// An element of a cached document plus a counted reference to its file.
class XMLHandle
{
public:
    XMLHandle() = default;
    // A handle on node of file, adding one reference to file.
    XMLHandle(pugi::xml_node node, XMLFile* file);
    XMLHandle(const XMLHandle& other);
    XMLHandle(XMLHandle&& other) noexcept;
    XMLHandle& operator=(const XMLHandle& other);
    XMLHandle& operator=(XMLHandle&& other) noexcept;
    ~XMLHandle();

    // Points the handle at the first element of the document of path (".xml"
    // appended unless in memory or already present). False, with the handle
    // empty, only when the file is missing and XMLFlags::Create is clear.
    bool Open(const std::string& path, const std::string& rootName, std::uint8_t flags);

    // First child element named name (null node when none); counts a reference.
    XMLHandle Child(const std::string& name) const;
    // Mode with bit 0 set: first child named name, appended when missing;
    // otherwise always a newly appended child.
    XMLHandle GetOrAddChild(const std::string& name, int mode);
    XMLRange Children() const;
    void RemoveChildren();

    void SetAttribute(const std::string& name, const std::string& text);
    void SetAttribute(const std::string& name, const char* text) { SetAttribute(name, std::string(text)); }
    // Decimal text of a 32-bit signed or unsigned value.
    template <typename T>
    requires(std::is_same_v<T, int> || std::is_same_v<T, unsigned>) void SetAttribute(const std::string& name, T value)
    {
        SetAttribute(name, std::to_string(value));
    }
    // "0" to "255"; bools are written through it as "0" and "1".
    void SetByteAttribute(const std::string& name, std::uint8_t value);
    // "%f" form: fixed notation with six decimals.
    void SetFloatAttribute(const std::string& name, float value);

    // The generic getter for a destination type without a reader.
    template <typename T>
    static bool GetValue(const XMLHandle&, T&)
    {
        return false;
    }

    bool IsNull() const { return !node; }
    explicit operator bool() const { return static_cast<bool>(node); }
    const char* Name() const { return node.name(); }
    pugi::xml_attribute Attribute(const std::string& name) const { return node.attribute(name.c_str()); }

    pugi::xml_node node;
    XMLFile* file = nullptr;

private:
    void Reset();
};
