#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Entity/Handle.h"

class Entity;
class Level;
class XMLHandle;

// One entity's place in its scene. The record never moves while it exists
// (node-based table): the entity keeps a pointer to the handle inside it.
struct EntityRecord
{
    enum State : std::int32_t
    {
        New = 0,
        Started = 1,
        ToBeRemoved = 2,
    };

    Handle handle;
    std::int32_t state = New;
    // Set once the entity's stop hooks have run, so that no path runs them
    // twice and every path that frees the entity runs them once.
    bool stopped = false;
};

// A named table of entity records inside a level. Entities are created at
// once but started and freed by the lifecycle pass at the end of the frame.
class Scene
{
public:
    using Hook = std::function<void(Scene&)>;
    enum HookSlot
    {
        LoadHook = 0,
        ActivateHook = 1,
        UpdateHook = 2,
        SpareHook = 3,
        DeactivateHook = 4,
        UnloadHook = 5,
    };
    enum SceneState : std::int32_t
    {
        StateNew = 0,
        StateActive = 1,
        StateDeactivated = 2,
    };

    Scene(Level* level, const std::string& name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Handle CreateEntity();
    void DestroyEntity(Handle handle);
    void MarkForRemoval(Handle handle);
    Handle FindEntityByName(const std::string& name) const;

    void Activate();
    void Deactivate();
    void Deserialize(XMLHandle& root);
    // Frees every entity. Entities whose stop hooks have not run yet get them
    // first, so registrations made at construction never outlive them.
    void DestroyAllEntities();

    // Lifecycle pass over this (active) scene: stop and free removed
    // entities, start new ones.
    void ProcessLifecycle();

    void CallHook(int slot);

    std::size_t EntityCount() const { return entities.size(); }

    std::unordered_map<std::int32_t, EntityRecord> entities;
    bool dirty = true;
    // Some record is new or to be removed: the lifecycle pass has work here.
    bool lifecycleWork = false;
    std::array<Hook, 6> hooks;
    bool active = true;
    std::int32_t state = StateNew;
    std::string name;
    Level* level = nullptr;

    // The EntityID counter shared by every scene; never reset in a run.
    static std::int32_t& EntityIDCounter();

private:
    std::vector<std::int32_t> SnapshotIds() const;
    static void StartEntity(EntityRecord& record);
    static void StopEntity(EntityRecord& record);
};
