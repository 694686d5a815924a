#pragma once

#include <list>

#include "Engine/Entity/ObjectPool.h"

class Entity;

// The pool of one component type, with the handles of its live components in
// order of allocation. A component is released only when its handle is found
// in that list, which is what keeps a slot from being released twice.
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
        live.push_back(handle);
        return handle;
    }

    // Releases the first live entry equal to handle; anything else is ignored.
    void Free(Handle handle)
    {
        for (auto it = live.begin(); it != live.end(); ++it)
        {
            if (*it == handle)
            {
                live.erase(it);
                pool.Free(handle);
                return;
            }
        }
    }

    const ObjectPool<T>& Pool() const { return pool; }
    std::size_t LiveCount() const { return live.size(); }

    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

private:
    ComponentPool() = default;
    ~ComponentPool() = default;

    ObjectPool<T> pool;
    std::list<Handle> live;
};
