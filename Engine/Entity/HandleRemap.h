#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Engine/Entity/Handle.h"

// Load-time table that turns the EntityIDs stored in a file into the handles of
// the entities created from that file. Loaders resolve it after each scene
// file or clear it when they rebuild references themselves. Main thread only.
class HandleRemap
{
public:
    static HandleRemap& Instance();

    // The first entity entered under an id keeps it.
    void AddEntity(std::uint32_t oldId, Handle handle);
    // address receives the handle of the entity that carried oldId.
    void AddReference(std::uint32_t oldId, Handle* address);
    // Patches every pending reference (null handle for ids no entity carried),
    // in ascending order of id, then empties both tables. With outside, an id
    // that no entity entered carries goes to it instead (a copy of live
    // entities names live ones), and a missing one is not recorded.
    void Resolve(Handle (*outside)(std::uint32_t id) = nullptr);
    // Empties both tables without patching anything.
    void Clear();
    // Drops the pending references that point into [begin, begin + size):
    // objects that queued references call it before they go, so a later
    // resolve never writes into freed memory.
    void Forget(const void* begin, std::size_t size);

    std::size_t PendingCount() const { return pending.size(); }
    // Entities entered since the last resolve or clear.
    std::size_t EntityCount() const { return entities.size(); }

private:
    HandleRemap() = default;

    // Both in the order entered; Resolve sorts them by id (keeping that
    // order among equal ids), which is cheaper than keeping them sorted.
    std::vector<std::pair<std::uint32_t, Handle*>> pending;
    std::vector<std::pair<std::uint32_t, Handle>> entities;
};
