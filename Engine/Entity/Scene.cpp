/*
 * Keeps a table of entities keyed by id and moves their records through New, Started and
 * ToBeRemoved. CreateEntity, called directly or by Deserialize, adds a New record, which Activate
 * or ProcessLifecycle starts. MarkForRemoval and DestroyEntity only mark records; ProcessLifecycle
 * later stops and frees the entities. Walks that run start or stop hooks go over copied ids and
 * look each one up again, since a hook can change the table. A change that needs the pass must set
 * lifecycleWork, or ProcessLifecycle returns at once.
 */
#include "Engine/Entity/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "Engine/Core/UpdateOrder.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HierarchyComponent.h"

Scene::Scene(Level* owner, const std::string& sceneName) : name(sceneName), level(owner)
{}

Scene::~Scene()
{
    // A scene that goes while still listed must not leave a dangling entry.
    ActiveSceneList::Instance().Remove(this);
}

std::int32_t& Scene::EntityIDCounter()
{
    static std::int32_t counter = 0;
    return counter;
}

Handle Scene::CreateEntity()
{
    // Pre-increment: with the counter at 0, the first id is 1.
    const std::int32_t id = ++EntityIDCounter();
    Handle handle = EntityPool::Allocate(id);
    EntityRecord& record = entities[id];
    record.handle = handle;
    record.state = EntityRecord::New;
    // The entity must point at the table's copy, because the local handle dies on return.
    if (Entity* entity = handle.Get<Entity>())
        entity->handle = &record.handle;
    dirty = true;
    lifecycleWork = true;
    return handle;
}

void Scene::MarkForRemoval(Handle handle)
{
    Entity* entity = handle.Get<Entity>();
    if (!entity)
        return;
    // An entity of another scene finds no record under its id, or one with a different handle, and
    // is left alone.
    auto it = entities.find(entity->entityID);
    if (it == entities.end() || it->second.handle != handle)
        return;
    it->second.state = EntityRecord::ToBeRemoved;
    dirty = true;
    lifecycleWork = true;
}

void Scene::DestroyEntity(Handle handle)
{
    Entity* entity = handle.Get<Entity>();
    if (!entity)
        return;
    HierarchyComponent* hierarchy = entity->GetComponent<HierarchyComponent>();
    // Without a hierarchy there are no children to collect, so marking this one entity is enough.
    if (!hierarchy)
    {
        MarkForRemoval(handle);
        return;
    }
    if (Entity* parent = hierarchy->parent.Get<Entity>())
    {
        if (HierarchyComponent* ph = parent->GetComponent<HierarchyComponent>())
            ph->RemoveChild(handle);
    }
    // Mark the subtree, each entity once; RemoveChild may have removed the
    // component, so collect children from the live entity again.
    std::vector<Handle> pending{handle};
    std::unordered_set<const Entity*> seen;
    // Depth first, last child first: for entity 1 with children 2 and 3, the marking order is 1,
    // 3, 2. A cycle ends because insert fails on the second visit.
    while (!pending.empty())
    {
        Handle h = pending.back();
        pending.pop_back();
        Entity* e = h.Get<Entity>();
        if (!e || !seen.insert(e).second)
            continue;
        MarkForRemoval(h);
        if (HierarchyComponent* hc = e->GetComponent<HierarchyComponent>())
            for (const Handle& child : hc->children)
                pending.push_back(child);
    }
}

Handle Scene::FindEntityByName(const std::string& wanted) const
{
    // The table is unordered, so among entities sharing a name any one may be returned, including
    // one marked but not yet freed.
    for (const auto& [id, record] : entities)
    {
        const Entity* entity = record.handle.Get<Entity>();
        if (entity && entity->name == wanted)
            return record.handle;
    }
    return Handle{};
}

std::vector<std::int32_t> Scene::SnapshotIds() const
{
    std::vector<std::int32_t> ids;
    ids.reserve(entities.size());
    for (const auto& entry : entities)
        ids.push_back(entry.first);
    return ids;
}

void Scene::StartEntity(EntityRecord& record)
{
    if (Entity* entity = record.handle.Get<Entity>())
        entity->StartComponents();
}

void Scene::StopEntity(EntityRecord& record)
{
    // Set before the hooks run, so a check of the flag made from inside them already sees the
    // entity as stopped.
    record.stopped = true;
    if (Entity* entity = record.handle.Get<Entity>())
        entity->StopComponents();
}

void Scene::CallHook(int slot)
{
    // The slot is not range-checked and must be 0 to 5. Calling an empty std::function would
    // throw, so unset hooks are skipped.
    if (hooks[slot])
        hooks[slot](*this);
}

void Scene::Activate()
{
    if (state != StateNew)
        return;
    // Runs before the snapshot, so entities this hook creates are started below.
    CallHook(ActivateHook);
    // Start hooks may create entities: walk a snapshot of the ids, so the
    // table can grow (and rehash) safely; new ones start in the next pass.
    for (std::int32_t id : SnapshotIds())
    {
        auto it = entities.find(id);
        if (it == entities.end() || it->second.state != EntityRecord::New)
            continue;
        StartEntity(it->second);
        it->second.state = EntityRecord::Started;
    }
    ActiveSceneList& list = ActiveSceneList::Instance();
    list.Add(this);
    list.rebuild = true;
    state = StateActive;
}

void Scene::Deactivate()
{
    if (state == StateActive)
    {
        CallHook(DeactivateHook);
        for (std::int32_t id : SnapshotIds())
        {
            auto it = entities.find(id);
            if (it == entities.end() || it->second.state != EntityRecord::Started)
                continue;
            StopEntity(it->second);
            // StopEntity has set stopped, so ProcessLifecycle will free this entity without
            // running its stop hooks again.
            it->second.state = EntityRecord::ToBeRemoved;
        }
        lifecycleWork = true;
        ActiveSceneList& list = ActiveSceneList::Instance();
        if (list.Remove(this))
            list.rebuild = true;
    }
    state = StateDeactivated;
}

void Scene::ProcessLifecycle()
{
    if (!lifecycleWork)
        return;
    // Records that hooks add or mark during the walk set it again and are
    // handled in the next pass.
    lifecycleWork = false;
    for (std::int32_t id : SnapshotIds())
    {
        auto it = entities.find(id);
        if (it == entities.end())
            continue;
        // A reference into an unordered_map survives a rehash, so record stays usable after hooks
        // add entities.
        EntityRecord& record = it->second;
        const bool live = record.handle.Get() != nullptr;
        if (record.state == EntityRecord::ToBeRemoved)
        {
            if (live)
            {
                if (!record.stopped)
                    StopEntity(record);
                EntityPool::Free(record.handle);
            }
            // Erased by id because a stop hook that adds entities may rehash the table and
            // invalidate the iterator.
            entities.erase(id);
            dirty = true;
        }
        else if (record.state == EntityRecord::New && live)
        {
            StartEntity(record);
            record.state = EntityRecord::Started;
        }
    }
}

void Scene::DestroyAllEntities()
{
    // Entities that were never started, or marked but not yet stopped, still
    // hold registrations made at construction: stop them before freeing.
    for (std::int32_t id : SnapshotIds())
    {
        auto it = entities.find(id);
        if (it != entities.end() && !it->second.stopped && it->second.handle.Get())
            StopEntity(it->second);
    }
    // Freeing waits until the stop loop is done, so a stop hook can still reach the other
    // entities.
    for (auto& entry : entities)
        if (entry.second.handle.Get())
            EntityPool::Free(entry.second.handle);
    entities.clear();
    dirty = true;
}

void Scene::Deserialize(XMLHandle& root)
{
    Factory& factory = Factory::Instance();
    for (pugi::xml_node n = root.node.first_child(); n; n = n.next_sibling())
    {
        if (n.type() != pugi::node_element)
            continue;
        Handle handle = CreateEntity();
        Entity* entity = handle.Get<Entity>();
        // Set before BuildEntity, so the scene is already known while the entity is built.
        entity->scene = this;
        XMLHandle element(n, root.file);
        factory.BuildEntity(*entity, element);
    }
}
