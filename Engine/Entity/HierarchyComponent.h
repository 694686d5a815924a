#pragma once

#include <list>

#include "Engine/Core/Math.h"
#include "Engine/Entity/Component.h"
#include "Engine/Entity/Handle.h"

class Entity;
class Scene;
class XMLHandle;

// Parent and children of an entity. An entity carries one only while it has
// a parent or children. Under a parent the entity's local Transform values
// are the authority; the world values are derived from the parent's.
class HierarchyComponent : public Component<HierarchyComponent, Transform>
{
public:
    explicit HierarchyComponent(Entity* owner);
    ~HierarchyComponent();

    // Refuses, with one record each, the links among the scene's entities
    // that close a loop of parent or child links (a file can hold any ids).
    // Run once a file's references are resolved. When every component read
    // since the last call named its parent by a smaller id and its children
    // by larger ids than its own entity's (as saved files have them), the
    // links all run one way through the ids and cannot close a loop: then
    // nothing is walked.
    static void RefuseLoops(const Scene& scene);

    // Per-frame pass: a root with children places its whole tree.
    void Update(double dt);
    // World values from the parent's world values and the local values;
    // recursive: then the whole subtree, parents first, without recursion.
    void UpdateWorldTransform(bool recursive);
    // Local values from the world values and the parent's world values.
    void UpdateLocalTransform(bool recursive);

    // Attaches child (live, without a parent) as the last child, keeping it
    // where it is in the world. This entity itself or one of its ancestors is
    // refused with one record: the link would close a loop.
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
    // Withdraws the parent and children that Deserialize queued for the
    // reference table: an entity built from a copy makes its links itself.
    void ForgetPending();

    // The parent's entity when the parent handle resolves, else null.
    Entity* GetParent() const;

    Entity* owner;
    bool active = true;
    Handle parent;
    // A list, so that the addresses queued for reference patching while a
    // file loads stay valid as children are added and removed.
    std::list<Handle> children;

private:
    void PlaceInWorld();
    void PlaceUnderParent();
    bool IsSelfOrAncestor(const Entity* entity) const;
    template <class Visit>
    void ForEachInTree(Visit visit);
    static void LogRefusedLink(const Entity& parentEntity, const Entity& childEntity);
    // T's world values from the parent's world values and T's local ones.
    void PlaceUnder(const Transform& parent, Transform& own);

    // The last placement with the inputs it came from, compared bit for bit:
    // an unchanged rotation costs no trigonometry, an unchanged placement no
    // matrix work, and the results are the very values a new computation gives.
    struct LastPlacement
    {
        Vec3 parentTrans, parentRot, parentSca, ownTrans, ownRot, ownSca;
        Quat parentRotation, ownRotation;
        Vec3 trans, rot, sca;
        bool valid = false;
    };
    LastPlacement placed;
    // The loop check's mark; Unseen (0) outside the check.
    char loopState = 0;
    // A component read since the last loop check named a parent or a child
    // by an id that does not run from parent to child upwards.
    static inline bool linksMayLoop = false;
};
