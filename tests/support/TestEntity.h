#pragma once

#include <string>

#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"

// An entity from the entity pool that knows its own handle, as a scene's
// entity would; freed when the helper goes.
class TestEntity
{
public:
    explicit TestEntity(std::int32_t id = NextId())
    {
        handle = EntityPool::Allocate(id);
        entity = handle.Get<Entity>();
        entity->handle = &handle;
    }
    ~TestEntity()
    {
        if (handle.Get())
            EntityPool::Free(handle);
    }
    TestEntity(const TestEntity&) = delete;
    TestEntity& operator=(const TestEntity&) = delete;

    Entity* operator->() const { return entity; }
    Entity& operator*() const { return *entity; }

    Handle handle;
    Entity* entity;

    static std::int32_t NextId()
    {
        static std::int32_t id = 1000;
        return ++id;
    }
};

// The root element of a fresh in-memory document.
inline XMLHandle MemoryRoot(const std::string& root = "Root")
{
    static int counter = 0;
    XMLHandle handle;
    handle.Open("EntityTestDocument" + std::to_string(++counter), root, XMLFlags::InMemory);
    return handle;
}

// Text of attribute a of the first child named child of e ("<missing>" when absent).
inline std::string AttributeOf(const XMLHandle& e, const char* child, const char* a)
{
    pugi::xml_node node = e.node.child(child);
    if (!node || !node.attribute(a))
        return "<missing>";
    return node.attribute(a).value();
}
