/*
 * Takes a level's scenes through load, start, per-frame update, stop and unload, calling the
 * level's own hook before the scenes at each step. LoadScenes fills the scene list from files;
 * ProcessLifecycle then activates new scenes, advances active ones and erases those in any other
 * state. RemoveScene only drops the name and deactivates, so the scene object stays in the list
 * until that pass. AddScene and RemoveScene also refresh sceneNames and sceneCombo, which hold
 * copies of the names.
 */
#include "Engine/Entity/Level.h"

#include <algorithm>
#include <new>

#include "Engine/Core/Application.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/HandleRemap.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Registration/AssetPaths.h"

namespace
{
std::uint64_t NextLevelSerial()
{
    // Incremented before use, so the first level gets 1 and 0 never marks a real level.
    static std::uint64_t counter = 0;
    return ++counter;
}
} // namespace

Level::Level(const std::string& levelName) : name(levelName), fileName(levelName), serial(NextLevelSerial())
{
    if (registeredHooks)
        registeredHooks(levelName, hooks);
}

Level* Level::Create(const std::string& levelName)
{
    void* memory = MemoryPool::Instance().Allocate(sizeof(Level));
    return new (memory) Level(levelName);
}

void Level::Destroy()
{
    for (Scene& scene : scenes)
        scene.DestroyAllEntities();
    // Placement new built the object in pool memory, so the destructor is called by hand and the
    // block returned with the size Create asked for.
    this->~Level();
    MemoryPool::Instance().Free(this, sizeof(Level));
}

Scene* Level::AddScene(const std::string& sceneName)
{
    scenes.emplace_back(this, sceneName);
    RebuildSceneNames();
    return &scenes.back();
}

Scene* Level::GetScene(const std::string& sceneName)
{
    for (Scene& scene : scenes)
        if (scene.name == sceneName)
            return &scene;
    return nullptr;
}

void Level::RemoveScene(const std::string& sceneName)
{
    Scene* scene = GetScene(sceneName);
    if (!scene)
        return;
    auto it = std::find(sceneNames.begin(), sceneNames.end(), sceneName);
    if (it != sceneNames.end())
        sceneNames.erase(it);
    sceneCombo.clear();
    // Each name ends in its own null character: scenes A and B give "A\0B\0".
    for (const std::string& n : sceneNames)
        sceneCombo.append(n).push_back('\0');
    scene->Deactivate();
}

void Level::RebuildSceneNames()
{
    sceneNames.clear();
    sceneCombo.clear();
    for (const Scene& scene : scenes)
    {
        sceneNames.push_back(scene.name);
        sceneCombo.append(scene.name).push_back('\0');
    }
}

void Level::CallHook(int slot)
{
    // An empty std::function throws when called, so unfilled slots are skipped.
    if (hooks[slot])
        hooks[slot](*this);
}

void Level::OnLoad()
{
    CallHook(LoadHook);
    for (Scene& scene : scenes)
        scene.CallHook(Scene::LoadHook);
}

void Level::Start()
{
    CallHook(InitHook);
    for (Scene& scene : scenes)
        scene.Activate();
}

void Level::Stop()
{
    CallHook(FreeHook);
    for (Scene& scene : scenes)
        scene.Deactivate();
}

void Level::Unload()
{
    CallHook(UnloadHook);
    for (Scene& scene : scenes)
        scene.CallHook(Scene::UnloadHook);
}

void Level::CallUpdateHooks()
{
    if (paused)
        return;
    CallHook(UpdateHook);
    // paused is tested again for each scene because a hook that has just run may have set it.
    for (Scene& scene : scenes)
        if (!paused && scene.state == Scene::StateActive && scene.active)
            scene.CallHook(Scene::UpdateHook);
}

void Level::LoadScenes(XMLHandle& root)
{
    for (XMLHandle element : root.Children())
    {
        // Comments and text between the elements are nodes too and name no scene.
        if (element.node.type() != pugi::node_element)
            continue;
        Scene* scene = AddScene(element.Name());
        XMLHandle file;
        const std::string path = ScenesFolder + name + "_" + scene->name + FileExtension;
        if (file.Open(path, "Scene", XMLFlags::Read))
            scene->Deserialize(file);
        else
            HW_LOG("Scene file not found: " + path);
        // References resolve within one file only; never carry entries over.
        HandleRemap::Instance().Resolve();
        // Follows the parent and child handles, so it has to come after Resolve has filled them
        // in.
        HierarchyComponent::RefuseLoops(*scene);
    }
    RebuildSceneNames();
}

void Level::EraseScene(Scene* scene)
{
    for (auto it = scenes.begin(); it != scenes.end(); ++it)
    {
        if (&*it == scene)
        {
            it->DestroyAllEntities();
            scenes.erase(it);
            // The erase invalidated the iterator, so the loop must not advance it.
            return;
        }
    }
}

void Level::ProcessLifecycle()
{
    for (auto it = scenes.begin(); it != scenes.end();)
    {
        // Taken first because EraseScene may destroy the current node; other list iterators
        // survive that.
        auto next = std::next(it);
        switch (it->state)
        {
        case Scene::StateNew:
            it->Activate();
            break;
        case Scene::StateActive:
            it->ProcessLifecycle();
            break;
        default:
            EraseScene(&*it);
            break;
        }
        it = next;
    }
}

namespace
{
Level* (*g_levelInUseProvider)() = nullptr;
}

void SetLevelInUseProvider(Level* (*provider)())
{
    g_levelInUseProvider = provider;
}

Level* LevelInUse()
{
    // A provider that returns null falls through to the running level.
    if (g_levelInUseProvider)
        if (Level* level = g_levelInUseProvider())
            return level;
    return Application::Instance().m_currentLevel;
}
