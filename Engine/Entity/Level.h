#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "Engine/Entity/Scene.h"

class XMLHandle;

// A named, ordered list of scenes with the level-function hooks registered
// under its name. Levels live in MemoryPool memory: create them with
// Level::Create and give them back with Level::Destroy.
class Level
{
public:
    using Hook = std::function<void(Level&)>;
    using Hooks = std::array<Hook, 6>;
    enum HookSlot
    {
        LoadHook = 0,
        InitHook = 1,
        UpdateHook = 2,
        SpareHook = 3,
        FreeHook = 4,
        UnloadHook = 5,
    };

    explicit Level(const std::string& name);
    ~Level() = default;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Allocates a level of this name from the MemoryPool.
    static Level* Create(const std::string& name);
    // Frees every scene's entities and gives the level's memory back.
    void Destroy();

    Scene* AddScene(const std::string& sceneName);
    Scene* GetScene(const std::string& sceneName);
    void RemoveScene(const std::string& sceneName);
    void RebuildSceneNames();

    void OnLoad();
    void Start();
    void Stop();
    void Unload();
    // Per-frame hooks: the level's, then each active scene's, unless paused.
    void CallUpdateHooks();

    void LoadScenes(XMLHandle& root);
    void EraseScene(Scene* scene);

    // The lifecycle pass of the frame (see Scene::ProcessLifecycle).
    void ProcessLifecycle();

    const std::string& GetName() const { return name; }

    // The game's level-function table, which the game installs before any
    // level is built: it fills `hooks` with the record registered under
    // `name` and leaves them empty for a name without one. Unset, no level
    // has hooks.
    static inline void (*registeredHooks)(const std::string& name, Hooks& hooks) = nullptr;

    Hooks hooks;
    std::list<Scene> scenes;
    std::vector<std::string> sceneNames;
    bool paused = false;
    std::string sceneCombo;
    std::string name;
    // The name the level's files are stored under: the name it was created
    // with. Renaming the level in the editor leaves it.
    std::string fileName;
    // Unique over the run: a level built where a destroyed one lived (a
    // reload) is still told apart from it.
    std::uint64_t serial;

private:
    void CallHook(int slot);
};

// The level that edits and entity picking work on: the level the provider
// names (the editor, while it edits one), otherwise the running level.
Level* LevelInUse();
// The editor installs its provider; it returns null when it has no level of its own.
void SetLevelInUseProvider(Level* (*provider)());
