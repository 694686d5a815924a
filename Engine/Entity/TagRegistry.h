#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "Engine/Core/KeptXMLFile.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Entity/Handle.h"

// Standard allocator over the MemoryPool, for the tag index's nodes.
template <class T>
struct MemoryPoolAllocator
{
    using value_type = T;
    MemoryPoolAllocator() = default;
    template <class U>
    MemoryPoolAllocator(const MemoryPoolAllocator<U>&)
    {}
    T* allocate(std::size_t n)
    {
        return static_cast<T*>(MemoryPool::Instance().Allocate(static_cast<unsigned>(n * sizeof(T))));
    }
    void deallocate(T* p, std::size_t n) { MemoryPool::Instance().Free(p, static_cast<unsigned>(n * sizeof(T))); }
    template <class U>
    bool operator==(const MemoryPoolAllocator<U>&) const
    {
        return true;
    }
};

// The 120 tag names, saved in Data/EntityTags\Tags.xml, and an index from
// each tag to the entities that carry it. Entities keep their tags as indices
// into the names. Main thread only.
class TagRegistry
{
public:
    static constexpr std::int32_t TagCount = 120;

    static TagRegistry& Instance();

    // Reads the tag file into the names; slots the file does not reach get
    // their unused-slot name ("Unused tag N"). Rebuilds the combo.
    void Load();
    // Writes the names back only when one differs from what was loaded, and
    // then only the changed ones and those appended past the file's entries,
    // keeping the rest of the file as it is. Empty names and names holding
    // their own unused-slot name are written as that name.
    void Save();
    void RebuildCombo();

    // Index of the first slot named name; TagCount when none.
    std::int32_t GetTagIndex(const std::string& name) const;
    // Name of a slot; empty text for an index outside the table.
    const std::string& GetTagName(std::int32_t tag) const;

    // Puts the tag on the entity; false when it already carried it, the
    // entity is gone, or the index is outside the table.
    bool AddTag(std::int32_t tag, Handle entity);
    // Takes the tag off the entity; false when it did not carry it.
    bool RemoveTag(std::int32_t tag, Handle entity);
    // Records an entity that has just gained a tag in its own set (entity
    // loading does this itself).
    void Index(std::int32_t tag, Handle entity) { tagMap.emplace(tag, entity); }
    // First live entity carrying the tag, or the null handle.
    Handle FindFirst(std::int32_t tag) const;
    // Empties the tag-to-entity index (a new level is requested).
    void ClearEntities() { tagMap.clear(); }

    static std::string UnusedName(std::int32_t tag) { return "Unused tag " + std::to_string(tag + 1); }
    static std::string FilePath();

    // Entities by tag, in the order they were added; entries of freed
    // entities stay (unresolvable) until the index is emptied.
    using TagMap = std::multimap<std::int32_t, Handle, std::less<std::int32_t>,
                                 MemoryPoolAllocator<std::pair<const std::int32_t, Handle>>>;
    TagMap tagMap;
    std::array<std::string, TagCount> names;
    std::string combo;

private:
    TagRegistry();
    std::string SavedName(std::int32_t tag) const;

    KeptXMLFile file;
    std::array<std::string, TagCount> loadedNames;
    std::int32_t fileSlots = 0; // elements of the file that hold a slot
};
