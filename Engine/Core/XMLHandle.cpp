#include "Engine/Core/XMLHandle.h"

#include <cstdio>
#include <vector>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Platform/FileSystem.h"

namespace
{
bool g_resourcesAlive = false;

// Data paths may be spelled with backslashes; the file system wants slashes.
// The cache key keeps the caller's spelling.
std::string DiskPath(const std::string& path)
{
    std::string p = path;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return p;
}
} // namespace

// ---- XMLFile ----

bool XMLFile::Save(bool force)
{
    if (!force && !(flags & XMLFlags::Save))
        return true;
    if (parseFailed)
    {
        // What was parsed is only a part of the file: writing it back would
        // lose the rest. The file keeps what it holds.
        HW_LOG("Not saving " + path + ": the file did not parse when it was loaded");
        return false;
    }
    std::FILE* f = std::fopen(DiskPath(path).c_str(), "wb");
    if (!f)
        return false;
    pugi::xml_writer_file writer(f);
    document.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
    const bool written = !std::ferror(f);
    return std::fclose(f) == 0 && written;
}

// ---- ResourceManager ----

ResourceManager::ResourceManager()
{
    g_resourcesAlive = true;
}

ResourceManager::~ResourceManager()
{
    g_resourcesAlive = false;
}

ResourceManager& ResourceManager::Instance()
{
    static ResourceManager manager;
    return manager;
}

bool ResourceManager::Alive()
{
    return g_resourcesAlive;
}

// ---- XMLCache ----

XMLCache& XMLCache::Instance()
{
    static XMLCache cache;
    return cache;
}

XMLFile* XMLCache::Find(const std::string& path)
{
    auto& docs = ResourceManager::Instance().m_documents;
    auto it = docs.find(path);
    return it == docs.end() ? nullptr : &it->second;
}

XMLFile* XMLCache::Open(const std::string& path, const std::string& rootName, std::uint8_t flags)
{
    auto& docs = ResourceManager::Instance().m_documents;
    auto [it, inserted] = docs.try_emplace(path);
    XMLFile& entry = it->second;
    if (!inserted)
    {
        // Later openers get the document as it stands in memory.
        ++entry.refCount;
        return &entry;
    }
    entry.path = path;
    entry.refCount = 1;
    entry.flags = flags;

    if (!(flags & XMLFlags::InMemory))
    {
        entry.document.reset();
        entry.text.clear();
        // Only a missing file is missing: one that cannot be read (no
        // permission, a folder or FIFO of that name, too large) is reported
        // and kept from being written over, like one that does not parse.
        std::vector<unsigned char> bytes;
        const Platform::FileRead read = Platform::ReadWholeFile(DiskPath(path), bytes, XMLFile::MaxBytes);
        if (read.status == Platform::FileRead::Missing)
        {
            if (!(flags & XMLFlags::Create))
                return nullptr;
        }
        else if (!read)
        {
            entry.parseFailed = true;
            HW_LOG("XML file " + path + " " + read.Describe() + ": it is not read and never written");
        }
        else
        {
            // An empty file, or one without an element (text, binary), is as
            // malformed as one that breaks off: none is a document.
            // Parsed in place: a level's scene files run to megabytes, and a
            // copy of them is a large part of what their loading costs.
            entry.text = std::move(bytes);
            const pugi::xml_parse_result result = entry.document.load_buffer_inplace(entry.text.data(), entry.text.size());
            if (result.status != pugi::status_ok)
            {
                // Keep the partial document for readers, but never save it back.
                entry.parseFailed = true;
                HW_LOG("XML parse error in " + path + ": " + result.description() + " at offset " +
                       std::to_string(result.offset));
            }
        }
    }

    if (!entry.document.child(rootName.c_str()))
        entry.document.append_child(rootName.c_str());
    return &entry;
}

void XMLCache::Release(const std::string& path)
{
    auto& docs = ResourceManager::Instance().m_documents;
    auto it = docs.find(path);
    if (it == docs.end())
        return;
    it->second.Save(false);
    docs.erase(it);
}

void XMLCache::Discard(const std::string& path)
{
    ResourceManager::Instance().m_documents.erase(path);
}

// ---- XMLIterator ----

XMLHandle XMLIterator::operator*() const
{
    return XMLHandle(m_current, m_file);
}

// ---- XMLHandle ----

XMLHandle::XMLHandle(pugi::xml_node n, XMLFile* f) : node(n), file(f)
{
    if (file)
        ++file->refCount;
}

XMLHandle::XMLHandle(const XMLHandle& other) : XMLHandle(other.node, other.file)
{}

XMLHandle::XMLHandle(XMLHandle&& other) noexcept : node(other.node), file(other.file)
{
    other.node = pugi::xml_node();
    other.file = nullptr;
}

XMLHandle& XMLHandle::operator=(const XMLHandle& other)
{
    if (this != &other)
    {
        // Take the new reference first: other may live in the same document.
        if (other.file)
            ++other.file->refCount;
        Reset();
        node = other.node;
        file = other.file;
    }
    return *this;
}

XMLHandle& XMLHandle::operator=(XMLHandle&& other) noexcept
{
    if (this != &other)
    {
        Reset();
        node = other.node;
        file = other.file;
        other.node = pugi::xml_node();
        other.file = nullptr;
    }
    return *this;
}

XMLHandle::~XMLHandle()
{
    Reset();
}

void XMLHandle::Reset()
{
    XMLFile* f = file;
    file = nullptr;
    node = pugi::xml_node();
    if (!f || !ResourceManager::Alive() || (f->flags & XMLFlags::InMemory))
        return;
    if (--f->refCount == 0)
    {
        const std::string path = f->path; // the entry dies in Release
        XMLCache::Instance().Release(path);
    }
}

bool XMLHandle::Open(const std::string& path, const std::string& rootName, std::uint8_t flags)
{
    std::string full = path;
    if (!(flags & XMLFlags::InMemory) && full.find(".xml") == std::string::npos)
        full += ".xml";

    if (file && file->path == full)
        return true;
    Reset();

    XMLFile* entry = XMLCache::Instance().Open(full, rootName, flags);
    if (!entry)
    {
        // The document never existed: drop the entry without writing a file.
        XMLCache::Instance().Discard(full);
        return false;
    }
    file = entry;
    node = pugi::xml_node();
    for (pugi::xml_node n = entry->document.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
        {
            node = n;
            break;
        }
    return true;
}

XMLHandle XMLHandle::Child(const std::string& name) const
{
    return XMLHandle(node ? node.child(name.c_str()) : pugi::xml_node(), file);
}

XMLHandle XMLHandle::GetOrAddChild(const std::string& name, int mode)
{
    if (!node)
        return XMLHandle(pugi::xml_node(), file);
    pugi::xml_node child;
    if (mode & 1)
        child = node.child(name.c_str());
    if (!child)
        child = node.append_child(name.c_str());
    return XMLHandle(child, file);
}

XMLRange XMLHandle::Children() const
{
    return XMLRange{XMLIterator(node.first_child(), node, file), XMLIterator(pugi::xml_node(), node, file)};
}

void XMLHandle::RemoveChildren()
{
    pugi::xml_node child = node.first_child();
    while (child)
    {
        pugi::xml_node next = child.next_sibling();
        node.remove_child(child);
        child = next;
    }
}

void XMLHandle::SetAttribute(const std::string& name, const std::string& text)
{
    if (!node)
        return;
    pugi::xml_attribute a = node.attribute(name.c_str());
    if (!a)
        a = node.append_attribute(name.c_str());
    a.set_value(text.c_str());
}

void XMLHandle::SetByteAttribute(const std::string& name, std::uint8_t value)
{
    SetAttribute(name, std::to_string(static_cast<unsigned>(value)));
}

void XMLHandle::SetFloatAttribute(const std::string& name, float value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(value));
    SetAttribute(name, std::string(buf));
}
