#pragma once
// The base of every undo action, and what all actions share: finding their
// scene and entity again, their in-memory snapshot documents and the
// archetype cut of a hierarchy change.
//
// An action never keeps a handle or pointer to an entity, component or scene:
// it keeps a scene name and an EntityID, and every Execute looks them up anew
// in the level being edited (the application's level while edit mode is off),
// following the manager's remap from a deleted entity's id to its re-creation.
// Execute applies the stored change and turns the action around, so the same
// call undoes and redoes:
//
//     UMRAction* action = ...;   // recorded after an edit
//     action->Execute();         // undoes it
//     action->Execute();         // redoes it
//
// Execute returns false, leaving the live objects as they were, when the
// level, the scene or the entity is missing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Handle.h"

class Entity;
class HierarchyComponent;
class Level;
class Scene;
class UMRManager;

using EntityID = std::int32_t;

class UMRAction
{
public:
    UMRAction();
    UMRAction(const UMRAction&) = delete;
    UMRAction& operator=(const UMRAction&) = delete;
    virtual ~UMRAction() = default;

    // Applies the stored change and turns the action around; true when applied.
    virtual bool Execute() = 0;
    // The kind's fixed text ("NewEntityAction", "DataAction", ...).
    virtual std::string GetType() const = 0;

    // Never repeats in a run, so a first-action entry naming a destroyed
    // action can never match one built later in the same memory.
    std::uint64_t Serial() const { return serial; }

    // The recorded entity as it stands now: its scene by name, then its id
    // followed through the manager's remap and stored back resolved;
    // `recorded` receives the id from before, for ReleaseAction. Null when
    // the scene or the entity is gone (the id is resolved only with a scene).
    Entity* LocateEntity(const std::string& sceneName, EntityID& id, EntityID& recorded) const;
    // The entity the handle names, or null; for a live one its scene's name
    // and its id are stored, as LocateEntity finds it again.
    static Entity* RecordEntity(Handle entity, std::string& sceneName, EntityID& id);

    UMRManager* manager;
    // The scene the action's entity is in, by name; a rename of the scene
    // carries over (UMRManager::SceneRenamed).
    std::string sceneName;
    // Size of the MemoryPool block the action lives in (set by its builder).
    unsigned blockSize = 0;

private:
    std::uint64_t serial;
};

namespace UndoLookup
{
// The level actions work on: the editor's edited level while edit mode is on
// (null when none is set), else the application's current level.
Level* LevelInUse();
// The scene of that name in the level in use; null when either is missing.
Scene* FindScene(const std::string& sceneName);
// The live entity of that id in the scene, or null.
Entity* FindEntity(Scene& scene, EntityID id);
// The name of the entity's scene (empty when it has none).
std::string SceneName(const Entity& entity);
} // namespace UndoLookup

// An in-memory snapshot document of an action, named kind + a counter per kind
// ("Entity1", "Script2"); dropped from the cache when the action goes.
class UndoSnapshot
{
public:
    UndoSnapshot(const std::string& kind, int& counter, const std::string& rootName);
    ~UndoSnapshot();
    UndoSnapshot(const UndoSnapshot&) = delete;
    UndoSnapshot& operator=(const UndoSnapshot&) = delete;

    const std::string& Name() const { return name; }

    XMLHandle root;

private:
    std::string name;
};

// Cuts the archetype link of the instance whose root holds hierarchy: the
// root and every descendant reached through children of the same index get
// index -1, and their ids are appended to cutIds.
void UnlinkArchetypeInstance(HierarchyComponent& root, std::vector<EntityID>& cutIds, std::int32_t index);
void UnlinkArchetypeChildren(HierarchyComponent& hierarchy, std::vector<EntityID>& cutIds, std::int32_t index);
// The position of child in the hierarchy's children list (the list's size
// when it is not there), and the move of a child back to such a position, so
// that a restored link keeps its place among its siblings.
std::size_t ChildPosition(const HierarchyComponent& hierarchy, Handle child);
void PlaceChildAt(HierarchyComponent& hierarchy, Handle child, std::size_t position);
// The top of the archetype instance (of that index) that entity belongs to:
// climbs while the parent is live and has the same index.
Entity* ArchetypeInstanceTop(Entity& entity, std::int32_t index);
