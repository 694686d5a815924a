/*
 * Undoes and redoes the creation, deletion and renaming of whole entities. A creation or deletion
 * is held as a serialized copy of the entity's subtree plus the ids of its members, and executing
 * it alternates between Delete and Recreate by flipping mode. A rebuilt entity may carry another
 * id, so Recreate links the old id to the new one in the manager, and both directions resolve
 * stored ids before using them. The child ids and the nested snapshot elements follow one order,
 * which pairs each rebuilt child with its old id. A rename only swaps two strings.
 */
#include "Editor/Undo/EntityActions.h"

#include "Editor/Undo/UMRManager.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/Transform.h"

using namespace UndoLookup;

namespace
{
// Drops the relations a rebuilt entity read from its snapshot: the ids there
// name entities of another time. The action links it again itself.
void ForgetStoredRelations(Entity& entity)
{
    if (HierarchyComponent* hierarchy = entity.GetComponent<HierarchyComponent>())
    {
        // The emptied component stays, so that new links can go into it; for the root of the tree,
        // PruneHierarchy removes it at the end of Recreate if nothing did.
        hierarchy->children.clear();
        hierarchy->parent = Handle{};
    }
}

// A hierarchy component left with neither parent nor children goes, as the
// engine keeps it only while the entity has a relation.
void PruneHierarchy(Entity& entity)
{
    HierarchyComponent* hierarchy = entity.GetComponent<HierarchyComponent>();
    if (hierarchy && hierarchy->children.empty() && !hierarchy->GetParent())
    {
        // Cleared together with the component, so an entity without relations does not keep the
        // flag set.
        if (Transform* transform = entity.GetComponent<Transform>())
            transform->local_ = false;
        entity.RemoveComponent<HierarchyComponent>();
    }
}
} // namespace

// ---- NewUMREntityAction ----

int& NewUMREntityAction::Counter()
{
    static int counter = 0;
    return counter;
}

NewUMREntityAction::NewUMREntityAction(int mode, Handle entityHandle)
    : snapshot("Entity", Counter(), "Entity"), entityId(0), archetypeIndex(-1), mode(mode)
{
    // The entity must still be alive here: a deletion has to be recorded before it is carried out,
    // or there is nothing to serialize.
    Entity* entity = RecordEntity(entityHandle, sceneName, entityId);
    if (!entity)
        return;
    entityName = entity->name;
    // Read before the cut below, which sets the live index to -1; Recreate needs the old value to
    // restore the links.
    archetypeIndex = entity->archetypeIndex;

    XMLHandle element = snapshot.root.GetOrAddChild(ElementName, 1);
    entity->Serialize(element);
    HierarchyComponent* hierarchy = entity->GetComponent<HierarchyComponent>();
    if (hierarchy)
    {
        XMLHandle children = element.GetOrAddChild("ChildrenEntities", 1);
        SnapshotChildren(*hierarchy, children);
    }

    manager->RegisterAction(entityId, this);
    for (EntityID id : childIds)
        manager->RegisterAction(id, this);

    // For a recorded creation, or an entity without relations, parentId stays 0, which Delete and
    // Recreate both take as "no parent to unlink or link".
    if (mode != 1 || !hierarchy)
        return;
    if (Entity* parent = hierarchy->GetParent())
    {
        parentId = parent->entityID;
        if (const HierarchyComponent* parentHierarchy = parent->GetComponent<HierarchyComponent>())
            childPosition = ChildPosition(*parentHierarchy, entityHandle);
    }
    if (archetypeIndex >= 0)
    {
        // Deleting a member below an instance's root breaks the instance.
        Entity* top = ArchetypeInstanceTop(*entity, archetypeIndex);
        // When the entity is itself the top, the whole instance goes with it and no surviving
        // member needs its link cut.
        if (top != entity)
            UnlinkArchetypeInstance(*top->GetComponent<HierarchyComponent>(), cutIds, archetypeIndex);
    }
}

void NewUMREntityAction::SnapshotChildren(HierarchyComponent& hierarchy, XMLHandle& children)
{
    // Depth first, each child before its own children, in list order; the
    // same walk as RecreateChildren, so child ids and elements stay in step.
    for (const Handle& handle : hierarchy.children)
    {
        Entity* child = handle.Get<Entity>();
        // A dead handle gets neither an element nor an id, so the two sequences keep the same
        // length.
        if (!child)
            continue;
        XMLHandle element = children.GetOrAddChild(ElementName, 2);
        child->Serialize(element);
        // Stored before descending: children A (with child A1) and B give the ids A, A1, B, which
        // RecreateChildren reads at index 0, 1 and 2.
        childIds.push_back(child->entityID);
        XMLHandle grandChildren = element.GetOrAddChild("ChildrenEntities", 1);
        if (HierarchyComponent* h = child->GetComponent<HierarchyComponent>())
            SnapshotChildren(*h, grandChildren);
    }
}

bool NewUMREntityAction::Execute()
{
    Scene* scene = FindScene(sceneName);
    // Returns before mode changes, so the action still points the same way when the scene can be
    // found again.
    if (!scene)
        return false;
    return mode == 0 ? Delete(*scene) : Recreate(*scene);
}

bool NewUMREntityAction::Delete(Scene& scene)
{
    mode = 1;
    entityId = manager->ResolveEntityID(entityId);
    Entity* entity = FindEntity(scene, entityId);

    if (parentId != 0)
    {
        parentId = manager->ResolveEntityID(parentId);
        Entity* parent = FindEntity(scene, parentId);
        for (EntityID& cut : cutIds)
        {
            // The id from before resolving is kept, because the manager is told to release the
            // action under that one.
            const EntityID old = cut;
            cut = manager->ResolveEntityID(cut);
            manager->ReleaseAction(old, this);
            // Recreate gave these entities their index back, so deleting again has to cut them
            // again.
            if (Entity* e = FindEntity(scene, cut))
                e->archetypeIndex = -1;
        }
        if (parent && entity)
            if (HierarchyComponent* hierarchy = parent->GetComponent<HierarchyComponent>())
            {
                // Unlinked first, so that PruneHierarchy sees the shortened list and can drop the
                // component of a parent that just lost its last child.
                hierarchy->RemoveChild(entity->GetHandle());
                PruneHierarchy(*parent);
            }
    }
    for (EntityID& child : childIds)
    {
        const EntityID old = child;
        child = manager->ResolveEntityID(child);
        manager->ReleaseAction(old, this);
    }
    // Destroyed last, as the steps above still use the entity's handle.
    if (entity)
        scene.DestroyEntity(entity->GetHandle());
    return true;
}

bool NewUMREntityAction::Recreate(Scene& scene)
{
    mode = 0;
    XMLHandle element = snapshot.root.Child(ElementName);
    // The tree's references to one another and to other entities resolve
    // once all of it is back.
    Factory& factory = Factory::Instance();
    Handle handle = factory.CreateEntity(scene.name, element, false);
    Entity* entity = handle.Get<Entity>();
    if (!entity)
        return false;
    // The snapshot element is called "Entity" for every entity, so the name comes from the
    // recorded copy.
    entity->name = entityName;
    ForgetStoredRelations(*entity);

    // The parent may itself have been deleted and rebuilt since, in which case it is found under
    // its newer id.
    parentId = manager->ResolveEntityID(parentId);
    entityId = manager->LinkEntityID(entityId, entity->entityID);
    manager->RegisterAction(entityId, this);

    if (parentId != 0)
        if (Entity* parent = FindEntity(scene, parentId))
        {
            HierarchyComponent* hierarchy = parent->GetComponent<HierarchyComponent>();
            // Delete may have pruned the parent's component along with its last child, so it is
            // added again when needed.
            if (!hierarchy)
                hierarchy = parent->AddComponent<HierarchyComponent>();
            hierarchy->AddChild(handle);
            PlaceChildAt(*hierarchy, handle, childPosition);
        }

    XMLHandle children = element.Child("ChildrenEntities");
    bool complete = true;
    // SnapshotChildren writes this element even for an entity without children, so its presence
    // alone does not mean there is anything to rebuild.
    if (children && children.node.first_child())
    {
        HierarchyComponent* hierarchy = entity->GetComponent<HierarchyComponent>();
        if (!hierarchy)
            hierarchy = entity->AddComponent<HierarchyComponent>();
        std::size_t index = 0;
        complete = RecreateChildren(*hierarchy, children, index);
    }
    PruneHierarchy(*entity);
    factory.ResolveCopiedReferences();

    // The constructor does not register the cut ids; they are registered here, once the links are
    // back, and Delete releases them.
    for (EntityID& cut : cutIds)
    {
        cut = manager->ResolveEntityID(cut);
        if (Entity* e = FindEntity(scene, cut))
            e->archetypeIndex = archetypeIndex;
        manager->RegisterAction(cut, this);
    }
    return complete;
}

// The index is shared by reference through the whole recursion, so it counts elements across the
// tree and not per level.
bool NewUMREntityAction::RecreateChildren(HierarchyComponent& parent, const XMLHandle& children, std::size_t& index)
{
    Scene* scene = parent.owner->scene;
    for (XMLHandle element : children.Children())
    {
        // The bound keeps a surplus element from reaching past the recorded ids.
        if (element.node.type() != pugi::node_element || index >= childIds.size())
            continue;
        Handle handle = Factory::Instance().CreateEntity(scene ? scene->name : sceneName, element, false);
        Entity* child = handle.Get<Entity>();
        if (!child)
            return false;
        ForgetStoredRelations(*child);
        parent.AddChild(handle);
        childIds[index] = manager->LinkEntityID(childIds[index], child->entityID);
        manager->RegisterAction(childIds[index], this);
        ++index;
        XMLHandle grandChildren = element.Child("ChildrenEntities");
        if (grandChildren && grandChildren.node.first_child())
            if (HierarchyComponent* h = child->GetComponent<HierarchyComponent>())
                if (!RecreateChildren(*h, grandChildren, index))
                    return false;
    }
    return true;
}

std::string NewUMREntityAction::GetType() const
{
    static const std::string type = "NewEntityAction";
    return type;
}

// ---- UMREntityNameAction ----

UMREntityNameAction::UMREntityNameAction(Handle entityHandle, const std::string& name) : storedName(name), entityId(0)
{
    RecordEntity(entityHandle, sceneName, entityId);
}

bool UMREntityNameAction::Execute()
{
    EntityID kept = 0;
    Entity* entity = LocateEntity(sceneName, entityId, kept);
    if (!entity)
        return false;
    // If "Lamp" was renamed to "Torch", storedName holds "Lamp"; the first run puts "Lamp" back
    // and keeps "Torch" for the next.
    std::swap(storedName, entity->name);
    manager->ReleaseAction(kept, this);
    return true;
}

std::string UMREntityNameAction::GetType() const
{
    static const std::string type = "EntityNameAction";
    return type;
}
