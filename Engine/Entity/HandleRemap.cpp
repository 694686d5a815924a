#include "Engine/Entity/HandleRemap.h"

#include <string>

#include "Engine/Core/ErrorLog.h"

HandleRemap& HandleRemap::Instance()
{
    static HandleRemap instance;
    return instance;
}

void HandleRemap::AddEntity(std::uint32_t oldId, Handle handle)
{
    entities.emplace(oldId, handle);
}

void HandleRemap::AddReference(std::uint32_t oldId, Handle* address)
{
    if (address)
        pending.emplace(oldId, address);
}

void HandleRemap::Resolve()
{
    std::uint32_t lastMissing = 0;
    for (auto& [id, address] : pending)
    {
        auto found = entities.find(id);
        *address = found == entities.end() ? Handle{} : found->second;
        // Id 0 is what a null reference is saved as; anything else should
        // have been in the file. One record per missing id.
        if (found == entities.end() && id != 0 && id != lastMissing)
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
    const auto* first = static_cast<const unsigned char*>(begin);
    const auto* last = first + size;
    for (auto it = pending.begin(); it != pending.end();)
    {
        const auto* at = reinterpret_cast<const unsigned char*>(it->second);
        if (at >= first && at < last)
            it = pending.erase(it);
        else
            ++it;
    }
}
