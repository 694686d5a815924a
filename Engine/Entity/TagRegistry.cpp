#include "Engine/Entity/TagRegistry.h"

#include <algorithm>

#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Registration/AssetPaths.h"

// The pool is created first so that it outlives the registry's nodes at exit.
TagRegistry::TagRegistry()
{
    MemoryPool::Instance();
}

TagRegistry& TagRegistry::Instance()
{
    static TagRegistry instance;
    return instance;
}

std::string TagRegistry::FilePath()
{
    return DataFolder + "EntityTags\\" + "Tags" + FileExtension;
}

void TagRegistry::Load()
{
    std::int32_t read = 0;
    // A malformed file is reported by the file itself; what of it parsed is
    // read, and it is never written over.
    file.Load(FilePath(), "Tags");
    for (pugi::xml_node child = file.Root().first_child(); child && read < TagCount; child = child.next_sibling())
    {
        if (child.type() != pugi::node_element)
            continue;
        if (pugi::xml_attribute value = child.attribute("Value"))
            names[static_cast<std::size_t>(read)] = value.as_string();
        ++read;
    }
    fileSlots = read;
    for (std::int32_t i = read; i < TagCount; ++i)
        names[static_cast<std::size_t>(i)] = UnusedName(i);
    loadedNames = names;
    RebuildCombo();
}

std::string TagRegistry::SavedName(std::int32_t tag) const
{
    const std::string& name = names[static_cast<std::size_t>(tag)];
    const std::string unused = UnusedName(tag);
    return name.empty() || name.find(unused) != std::string::npos ? unused : name;
}

void TagRegistry::Save()
{
    if (names == loadedNames)
        return;
    // Slots past the file's own entries are written only up to the last one
    // in use: the rest read back as their unused-slot names anyway.
    std::int32_t used = fileSlots;
    for (std::int32_t i = fileSlots; i < TagCount; ++i)
        if (SavedName(i) != UnusedName(i))
            used = i + 1;

    // Tags made in a session without a tag file start a new one.
    if (file.state == KeptXMLFile::State::Missing)
        file.Create(FilePath(), "Tags");
    if (file.state != KeptXMLFile::State::Loaded)
        return;

    pugi::xml_node root = file.Root();
    std::int32_t slot = 0;
    for (pugi::xml_node child = root.first_child(); child && slot < fileSlots; child = child.next_sibling())
    {
        if (child.type() != pugi::node_element)
            continue;
        if (names[static_cast<std::size_t>(slot)] != loadedNames[static_cast<std::size_t>(slot)])
        {
            pugi::xml_attribute value = child.attribute("Value");
            if (!value)
                value = child.append_attribute("Value");
            value.set_value(SavedName(slot).c_str());
        }
        ++slot;
    }
    for (std::int32_t i = fileSlots; i < used; ++i)
        file.AppendElementLike(root, "Tag").append_attribute("Value").set_value(SavedName(i).c_str());
    if (file.Save())
    {
        loadedNames = names;
        fileSlots = std::max(fileSlots, used);
    }
}

void TagRegistry::RebuildCombo()
{
    combo.clear();
    for (const std::string& name : names)
    {
        combo += name;
        combo.push_back('\0');
    }
}

std::int32_t TagRegistry::GetTagIndex(const std::string& name) const
{
    for (std::int32_t i = 0; i < TagCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name)
            return i;
    return TagCount;
}

const std::string& TagRegistry::GetTagName(std::int32_t tag) const
{
    static const std::string none;
    if (tag < 0 || tag >= TagCount)
        return none;
    return names[static_cast<std::size_t>(tag)];
}

bool TagRegistry::AddTag(std::int32_t tag, Handle entity)
{
    // An unknown name looks up as TagCount; it must never become a tag that
    // is later read past the end of the names.
    if (tag < 0 || tag >= TagCount)
        return false;
    Entity* e = entity.Get<Entity>();
    if (!e || !e->tags.insert(tag).second)
        return false;
    tagMap.emplace(tag, entity);
    return true;
}

bool TagRegistry::RemoveTag(std::int32_t tag, Handle entity)
{
    Entity* e = entity.Get<Entity>();
    if (!e || e->tags.erase(tag) == 0)
        return false;
    auto [first, last] = tagMap.equal_range(tag);
    for (auto it = first; it != last; ++it)
    {
        if (it->second == entity)
        {
            tagMap.erase(it);
            break;
        }
    }
    return true;
}

Handle TagRegistry::FindFirst(std::int32_t tag) const
{
    auto [first, last] = tagMap.equal_range(tag);
    for (auto it = first; it != last; ++it)
        if (it->second.Get())
            return it->second;
    return Handle{};
}
