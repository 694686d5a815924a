#include "Engine/Entity/TagRegistry.h"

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
    {
        XMLHandle root;
        if (root.Open(FilePath(), "Tags", XMLFlags::Read))
        {
            for (XMLHandle child : root.Children())
            {
                if (read == TagCount)
                    break;
                if (child.node.type() != pugi::node_element)
                    continue;
                pugi::xml_attribute value = child.Attribute("Value");
                if (value)
                    names[static_cast<std::size_t>(read)] = value.as_string();
                ++read;
            }
        }
    }
    for (std::int32_t i = read; i < TagCount; ++i)
        names[static_cast<std::size_t>(i)] = Placeholder(i);
    RebuildCombo();
}

void TagRegistry::Save()
{
    XMLHandle root;
    if (!root.Open(FilePath(), "Tags", XMLFlags::Save | XMLFlags::Create))
        return;
    root.RemoveChildren();
    for (std::int32_t i = 0; i < TagCount; ++i)
    {
        const std::string& name = names[static_cast<std::size_t>(i)];
        const std::string placeholder = Placeholder(i);
        XMLHandle tag = root.GetOrAddChild("Tag", 2);
        tag.SetAttribute("Value", name.empty() || name.find(placeholder) != std::string::npos ? placeholder : name);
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
