#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Entity/ObjectPool.h"

class Entity;

// The pool of one component type, with the handles of its live components in
// order of allocation. A component is released only when its handle is found
// in that list, which is what keeps a slot from being released twice.
//
// Each live slot keeps its position in the list in its header, so finding a
// handle there and releasing it take constant time: a released entry leaves a
// gap, and the gaps are squeezed out (keeping the order) once they make up
// half of the list.
template <class T>
class ComponentPool
{
public:
    static ComponentPool& Instance()
    {
        static ComponentPool instance;
        return instance;
    }

    Handle Allocate(Entity* owner)
    {
        Handle handle = pool.Allocate(owner);
        try
        {
            live.push_back(handle);
        }
        catch (...)
        {
            pool.Free(handle);
            throw;
        }
        PoolSlot::ListIndex(handle.slot) = static_cast<std::uint32_t>(live.size() - 1);
        ++count;
        ++changes;
        return handle;
    }

    // Releases the live entry equal to handle; anything else is ignored.
    void Free(Handle handle)
    {
        if (!Holds(handle))
            return;
        // The entry goes first, so a destructor that frees more components of
        // this type finds a consistent list.
        live[PoolSlot::ListIndex(handle.slot)] = Handle{};
        --count;
        ++changes;
        pool.Free(handle);
        if (live.size() > MinimumSqueeze && count * 2 < live.size())
            Squeeze();
    }

    // True while handle names a live component of this pool.
    bool Holds(Handle handle) const
    {
        if (!handle.slot)
            return false;
        const std::uint32_t i = PoolSlot::ListIndex(handle.slot);
        return i < live.size() && live[i] == handle;
    }

    // Calls f(handle) for every live component in order of allocation. f must
    // not allocate or free components of this type.
    template <class F>
    void ForEachLive(F&& f) const
    {
        for (const Handle& handle : live)
            if (!handle.IsNull())
                f(handle);
    }

    const ObjectPool<T>& Pool() const { return pool; }
    std::size_t LiveCount() const { return count; }
    // Grows with every allocation and every release, so a reader can tell
    // whether the set of live components changed since it last looked.
    std::uint64_t Changes() const { return changes; }

    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

private:
    static constexpr std::size_t MinimumSqueeze = 64;

    ComponentPool() = default;
    ~ComponentPool() = default;

    void Squeeze()
    {
        std::size_t out = 0;
        for (const Handle& handle : live)
        {
            if (handle.IsNull())
                continue;
            PoolSlot::ListIndex(handle.slot) = static_cast<std::uint32_t>(out);
            live[out++] = handle;
        }
        live.resize(out);
    }

    ObjectPool<T> pool;
    std::vector<Handle> live; // null entries are gaps left by releases
    std::size_t count = 0;
    std::uint64_t changes = 0;
};
