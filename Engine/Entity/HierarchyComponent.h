#pragma once

#include <list>

#include "Engine/Entity/Component.h"
#include "Engine/Entity/Handle.h"

class Entity;
class XMLHandle;

// Parent and children of an entity. An entity carries one only while it has
// a parent or children. Under a parent the entity's local Transform values
// are the authority; the world values are derived from the parent's.
class HierarchyComponent : public Component<HierarchyComponent, Transform>
{
public:
    explicit HierarchyComponent(Entity* owner);
    ~HierarchyComponent();

    // Per-frame pass: a root with children places its whole tree.
    void Update(double dt);
    // World values from the parent's world values and the local values.
    void UpdateWorldTransform(bool recursive);
    // Local values from the world values and the parent's world values.
    void UpdateLocalTransform(bool recursive);

    // Attaches child (live, without a parent, not an ancestor of this entity)
    // as the last child, keeping it where it is in the world.
    void AddChild(Handle child);
    // Detaches a child, leaving it where it is in the world. Hierarchy
    // components left with no relation are removed, this one included: the
    // caller must not use this component afterwards.
    void RemoveChild(Handle child);

    // Start hook: an entity whose parent did not load is placed by its world
    // values.
    void Start();
    // No stop hook.
    void Stop() {}

    void Serialize(XMLHandle& element);
    void Deserialize(XMLHandle& element);

    // The parent's entity when the parent handle resolves, else null.
    Entity* GetParent() const;

    Entity* owner;
    bool active = true;
    Handle parent;
    // A list, so that the addresses queued for reference patching while a
    // file loads stay valid as children are added and removed.
    std::list<Handle> children;

private:
    void ForgetPending();
};
