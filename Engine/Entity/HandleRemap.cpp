#include "Engine/Entity/HandleRemap.h"

#include <algorithm>
#include <string>

#include "Engine/Core/ErrorLog.h"

HandleRemap& HandleRemap::Instance()
{
    static HandleRemap instance;
    return instance;
}

void HandleRemap::AddEntity(std::uint32_t oldId, Handle handle)
{
    entities.emplace_back(oldId, handle);
}

void HandleRemap::AddReference(std::uint32_t oldId, Handle* address)
{
    if (address)
        pending.emplace_back(oldId, address);
}

void HandleRemap::Resolve(Handle (*outside)(std::uint32_t id))
{
    auto byId = [](const auto& a, const auto& b) { return a.first < b.first; };
    // Stable, so the first entity entered under an id is the one found. A
    // file lists its entities in id order, so that list is usually sorted
    // already.
    if (!std::is_sorted(entities.begin(), entities.end(), byId))
        std::stable_sort(entities.begin(), entities.end(), byId);
    std::stable_sort(pending.begin(), pending.end(), byId);
    // Both in id order: one walk along the entities finds every reference's.
    std::uint32_t lastMissing = 0;
    auto found = entities.begin();
    for (auto& [id, address] : pending)
    {
        while (found != entities.end() && found->first < id)
            ++found;
        const bool missing = found == entities.end() || found->first != id;
        if (outside)
        {
            *address = missing ? outside(id) : found->second;
            continue;
        }
        *address = missing ? Handle{} : found->second;
        // Id 0 is what a null reference is saved as; anything else should
        // have been in the file. One record per missing id.
        if (missing && id != 0 && id != lastMissing)
        {
            lastMissing = id;
            HW_LOG("Reference to entity " + std::to_string(id) + " that the file does not hold");
        }
    }
    Clear();
}

void HandleRemap::Clear()
{
    pending.clear();
    entities.clear();
}

void HandleRemap::Forget(const void* begin, std::size_t size)
{
    if (pending.empty())
        return;
    const auto* first = static_cast<const unsigned char*>(begin);
    const auto* last = first + size;
    std::erase_if(pending, [&](const auto& entry) {
        const auto* at = reinterpret_cast<const unsigned char*>(entry.second);
        return at >= first && at < last;
    });
}
