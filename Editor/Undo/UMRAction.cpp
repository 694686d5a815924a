/*
 * Gives undo actions their common ways to find live objects again, keep a serialized copy and
 * change hierarchy links. A lookup goes from the level in use to a scene by name and then to an
 * entity by id, and a missing step yields null. LocateEntity resolves the id through the manager
 * in between, so an entity that was deleted and rebuilt is still found. The archetype helpers
 * report the ids they changed, which lets the caller restore the links later.
 */
#include "Editor/Undo/UMRAction.h"

#include <algorithm>
#include <iterator>

#include "Editor/Undo/UMRManager.h"
#include "Engine/Core/Application.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"

namespace
{
std::uint64_t& SerialCounter()
{
    static std::uint64_t counter = 0;
    return counter;
}
} // namespace

// The counter is raised before it is read, so the first action gets serial 1.
UMRAction::UMRAction() : manager(&UMRManager::Instance()), serial(++SerialCounter())
{}

Entity* UMRAction::LocateEntity(const std::string& sceneName, EntityID& id, EntityID& recorded) const
{
    // Set before any early return, so the caller has the earlier id whatever the lookup gives.
    recorded = id;
    Scene* scene = UndoLookup::FindScene(sceneName);
    if (!scene)
        return nullptr;
    id = manager->ResolveEntityID(id);
    return UndoLookup::FindEntity(*scene, id);
}

Entity* UMRAction::RecordEntity(Handle handle, std::string& sceneName, EntityID& id)
{
    Entity* entity = handle.Get<Entity>();
    // With a dead handle both outputs keep the values they had.
    if (entity)
    {
        sceneName = UndoLookup::SceneName(*entity);
        id = entity->entityID;
    }
    return entity;
}

namespace UndoLookup
{
Level* LevelInUse()
{
    const UMRManager::EditorView editor = UMRManager::View();
    return editor.editMode ? editor.editedLevel : Application::Instance().m_currentLevel;
}

Scene* FindScene(const std::string& sceneName)
{
    Level* level = LevelInUse();
    return level ? level->GetScene(sceneName) : nullptr;
}

Entity* FindEntity(Scene& scene, EntityID id)
{
    auto it = scene.entities.find(id);
    return it == scene.entities.end() ? nullptr : it->second.handle.Get<Entity>();
}

std::string SceneName(const Entity& entity)
{
    return entity.scene ? entity.scene->name : std::string();
}
} // namespace UndoLookup

UndoSnapshot::UndoSnapshot(const std::string& kind, int& counter, const std::string& rootName)
    : name(kind + std::to_string(++counter))
{
    root.Open(name, rootName, XMLFlags::InMemory);
}

UndoSnapshot::~UndoSnapshot()
{
    // The handle goes before the document it points into.
    root = XMLHandle();
    // An action destroyed after the ResourceManager leaves the cache alone.
    if (ResourceManager::Alive())
        XMLCache::Instance().Discard(name);
}

void UnlinkArchetypeInstance(HierarchyComponent& root, std::vector<EntityID>& cutIds, std::int32_t index)
{
    // The root is cut without checking its index, so its id comes first among those appended.
    root.owner->archetypeIndex = -1;
    cutIds.push_back(root.owner->entityID);
    UnlinkArchetypeChildren(root, cutIds, index);
}

void UnlinkArchetypeChildren(HierarchyComponent& hierarchy, std::vector<EntityID>& cutIds, std::int32_t index)
{
    // Depth first, each child before its own children, without recursion.
    std::vector<HierarchyComponent*> pending{&hierarchy};
    while (!pending.empty())
    {
        HierarchyComponent* current = pending.back();
        pending.pop_back();
        std::vector<HierarchyComponent*> next;
        for (const Handle& handle : current->children)
        {
            Entity* child = handle.Get<Entity>();
            // A child of another index also ends the descent, so whatever lies below it keeps its
            // links.
            if (!child || child->archetypeIndex != index)
                continue;
            child->archetypeIndex = -1;
            cutIds.push_back(child->entityID);
            if (HierarchyComponent* h = child->GetComponent<HierarchyComponent>())
                next.push_back(h);
        }
        // Added in reverse so that the first child is popped next. With children A and B, where A
        // has A1 and B has B1, the ids are appended as A, B, A1, B1.
        pending.insert(pending.end(), next.rbegin(), next.rend());
    }
}

std::size_t ChildPosition(const HierarchyComponent& hierarchy, Handle child)
{
    std::size_t position = 0;
    for (const Handle& h : hierarchy.children)
    {
        if (h == child)
            return position;
        ++position;
    }
    return position;
}

void PlaceChildAt(HierarchyComponent& hierarchy, Handle child, std::size_t position)
{
    auto from = std::find(hierarchy.children.begin(), hierarchy.children.end(), child);
    // A child that is not in the list, or a position past its end, leaves the order as it is.
    if (from == hierarchy.children.end() || position >= hierarchy.children.size())
        return;
    auto to = hierarchy.children.begin();
    std::advance(to, static_cast<std::ptrdiff_t>(position));
    // The child lands before the element now at that position: in A, C, B with position 1, B moves
    // before C and gives A, B, C.
    hierarchy.children.splice(to, hierarchy.children, from);
}

Entity* ArchetypeInstanceTop(Entity& entity, std::int32_t index)
{
    return Factory::Instance().FindInstanceTop(&entity, index);
}
