/*
 * Gives each undo test a small two-scene level, loaded through the engine's own file path, and the
 * means to compare its states. SetUp writes the files, fills the shared engine lists and calls
 * Load, which leaves a started level in the editor. A test typically takes LevelText, makes an
 * edit, and compares the text again after undo and redo, with Settle standing in for a frame in
 * between. The editor, factory, audio and undo managers are singletons shared by the whole
 * process, so TearDown has to put back or empty what was set here.
 */
#pragma once
// A small level loaded from files written into a temporary folder, edited in
// edit mode, with a text form of the whole level to compare before and after
// undo and redo.
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Editor/Editor.h"
#include "Editor/Undo/UMRManager.h"
#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "tests/support/EngineTables.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEntity.h"

namespace UndoFixtureData
{
// Workbench > Vice > Jaw, Workbench > Drawer; Crate > Lid > Latch, all three
// of archetype "Crate"; Lamp with a sound; Wall tagged "Building".
inline const char* kMainScene = R"(<?xml version="1.0"?>
<Scene Name="Main">
  <Entity EntityID="1" Name="Workbench" ArchetypeID="">
    <Tags><Tag Value="Building" /></Tags>
    <ComponentList>
      <Transform><trans_ x="1" y="0" z="2" /><sca_ x="2" y="2" z="2" /></Transform>
      <HierarchyComponent><ParentID ParentID="0" />
        <ChildrenList Count="2"><C0 ChildID="2" /><C1 ChildID="4" /></ChildrenList></HierarchyComponent>
    </ComponentList>
  </Entity>
  <Entity EntityID="2" Name="Vice" ArchetypeID="">
    <Tags />
    <ComponentList>
      <Transform><local_ local_="1" /><ltrans_ x="0" y="1" z="0" /></Transform>
      <HierarchyComponent><ParentID ParentID="1" />
        <ChildrenList Count="1"><C0 ChildID="3" /></ChildrenList></HierarchyComponent>
      <ScriptComponent><CloudBehaviour><Speed Speed="4" /></CloudBehaviour></ScriptComponent>
    </ComponentList>
  </Entity>
  <Entity EntityID="3" Name="Jaw" ArchetypeID="">
    <Tags><Tag Value="Sky" /></Tags>
    <ComponentList>
      <Transform><local_ local_="1" /><ltrans_ x="0" y="0" z="1" /></Transform>
      <HierarchyComponent><ParentID ParentID="2" /><ChildrenList Count="0" /></HierarchyComponent>
    </ComponentList>
  </Entity>
  <Entity EntityID="4" Name="Drawer" ArchetypeID="">
    <Tags />
    <ComponentList>
      <Transform><local_ local_="1" /><ltrans_ x="1" y="0" z="0" /></Transform>
      <HierarchyComponent><ParentID ParentID="1" /><ChildrenList Count="0" /></HierarchyComponent>
    </ComponentList>
  </Entity>
  <Entity EntityID="5" Name="Crate" ArchetypeID="Crate">
    <Tags />
    <ComponentList>
      <Transform><trans_ x="5" y="0" z="0" /></Transform>
      <HierarchyComponent><ParentID ParentID="0" />
        <ChildrenList Count="1"><C0 ChildID="6" /></ChildrenList></HierarchyComponent>
    </ComponentList>
  </Entity>
  <Entity EntityID="6" Name="Lid" ArchetypeID="Crate">
    <Tags />
    <ComponentList>
      <Transform><local_ local_="1" /><ltrans_ x="0" y="1" z="0" /></Transform>
      <HierarchyComponent><ParentID ParentID="5" />
        <ChildrenList Count="1"><C0 ChildID="7" /></ChildrenList></HierarchyComponent>
    </ComponentList>
  </Entity>
  <Entity EntityID="7" Name="Latch" ArchetypeID="Crate">
    <Tags />
    <ComponentList>
      <Transform><local_ local_="1" /><ltrans_ x="0" y="0" z="1" /></Transform>
      <HierarchyComponent><ParentID ParentID="6" /><ChildrenList Count="0" /></HierarchyComponent>
    </ComponentList>
  </Entity>
  <Entity EntityID="8" Name="Lamp" ArchetypeID="">
    <Tags />
    <ComponentList>
      <Transform><trans_ x="0" y="3" z="0" /></Transform>
      <SoundComponent listener="0"><Hum.wav><innerdist innerdist="1" /><outerdist outerdist="10" />
        <minvolume minvolume="0.25" /><maxvolume maxvolume="0.5" /></Hum.wav></SoundComponent>
    </ComponentList>
  </Entity>
  <Entity EntityID="9" Name="Wall" ArchetypeID="">
    <Tags><Tag Value="Building" /></Tags>
    <ComponentList><Transform><trans_ x="0" y="0" z="-5" /></Transform></ComponentList>
  </Entity>
</Scene>
)";

// A second scene, so that the level's text covers more than the one being edited. Its EntityID 1
// is also Workbench's in the main scene, so an id alone does not identify an entity across the
// level.
inline const char* kUiScene = R"(<?xml version="1.0"?>
<Scene Name="UI">
  <Entity EntityID="1" Name="Cursor" ArchetypeID="">
    <Tags />
    <ComponentList><Transform /></ComponentList>
  </Entity>
</Scene>
)";
} // namespace UndoFixtureData

// Base class for the undo tests. The test framework makes a new object for each test, so the
// members start empty each time, while the singletons they are loaded into do not.
class UndoFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Entering the folder makes it the working directory, so the relative Data path that Load
        // opens leads to the files written here and not to the game's own. It therefore has to
        // come before everything that reads a file.
        folder = std::make_unique<TempFolder>("undo", TempFolder::Enter);
        // The element names Main and UI correspond to the scene files below, which carry the
        // level's name in front: Workshop_Main.xml and Workshop_UI.xml.
        WriteFile(folder->Path() / "Data/Levels/Workshop.xml", "<Level><Main /><UI /></Level>\n");
        WriteFile(folder->Path() / "Data/Scenes/Workshop_Main.xml", UndoFixtureData::kMainScene);
        WriteFile(folder->Path() / "Data/Scenes/Workshop_UI.xml", UndoFixtureData::kUiScene);
        WriteFile(folder->Path() / "Data/EntityTags/Tags.xml",
                  "<Tags><Tag Value=\"PauseMenu\" /><Tag Value=\"Building\" /><Tag Value=\"Sky\" /></Tags>\n");
        std::filesystem::create_directories(folder->Path() / "Data/Archetypes");
        LoadEngineTables();
        // The one archetype that the scene's entities name: Crate, Lid and Latch carry it.
        Factory::Instance().archetypeNames = {"Crate"};
        // Kept so that TearDown can restore the list; Hum.wav in its replacement is the sound that
        // Lamp uses.
        savedSounds = AudioManager::Instance().soundNames;
        AudioManager::Instance().soundNames = {"Hum.wav", "Saw.wav"};

        Editor& editor = Editor::Instance();
        editor.mode = Editor::EditModeBit;
        editor.editorEntity = Handle{};
        // Comes last, because loading relies on the files, tables and lists prepared above.
        Load();
    }

    void TearDown() override
    {
        // The undo history goes first, while the level that its records were made on still exists.
        UMRManager::Instance().Clear();
        Editor& editor = Editor::Instance();
        // Cleared before the level is destroyed, so that the editor is not left pointing at it.
        editor.editedLevel = nullptr;
        editor.editorEntity = Handle{};
        editor.mode = Editor::EditModeBit;
        // The level is still null if SetUp stopped before Load created one.
        if (level)
            level->Destroy();
        level = nullptr;
        Factory::Instance().archetypeNames.clear();
        AudioManager::Instance().soundNames = savedSounds;
        // Restores the previous working directory and deletes the files, once nothing above needs
        // them any more.
        folder.reset();
    }

    // (Re)loads the level from its files and edits it.
    void Load()
    {
        // On a second call the earlier level goes first. Entity and scene pointers a test took
        // from it must be looked up again afterwards; level and main are replaced below.
        if (level)
            level->Destroy();
        XMLHandle file;
        file.Open("Data/Levels/Workshop.xml", "Level", XMLFlags::Read);
        level = Level::Create("Workshop");
        level->LoadScenes(file);
        Editor::Instance().editedLevel = level;
        main = level->GetScene("Main");
        // World values from the local ones, as the first frame would place them.
        for (auto& [id, record] : main->entities)
            if (HierarchyComponent* h = record.handle.Get<Entity>()->GetComponent<HierarchyComponent>())
                if (!h->GetParent())
                    h->UpdateWorldTransform(true);
        // The editor edits a running level.
        level->Start();
    }

    // Looks in the main scene unless another is given. The result is null when the name leads to
    // no live entity, so a test can also use it to check that something is gone.
    Entity* Find(const std::string& name, Scene* scene = nullptr) const
    {
        return (scene ? scene : main)->FindEntityByName(name).Get<Entity>();
    }
    // The name must exist in the main scene, since Find's result is used without a null check.
    Handle HandleOf(const std::string& name) const { return Find(name)->GetHandle(); }

    // The level as text: every entity still in its scene (not marked for
    // removal) with its children nested under it, without the ids that a
    // re-creation changes, components in name order.
    std::string LevelText() const
    {
        std::string text;
        for (Scene& scene : level->scenes)
        {
            std::vector<std::string> roots;
            for (auto& [id, record] : scene.entities)
            {
                Entity* entity = record.handle.Get<Entity>();
                // Destroyed entities stay in the scene's records until the lifecycle pass, so they
                // are left out here; the text then reads the same before and after Settle for a
                // removed root.
                if (!entity || record.state == EntityRecord::ToBeRemoved)
                    continue;
                HierarchyComponent* h = entity->GetComponent<HierarchyComponent>();
                // An entity with a parent is printed by EntityText inside that parent, so listing
                // it here would show it twice.
                if (h && h->GetParent())
                    continue;
                roots.push_back(EntityText(*entity));
            }
            // Sorting by content makes the order of the records irrelevant: a root that undo
            // re-creates under another id still lands in the same place.
            std::sort(roots.begin(), roots.end());
            text += "[" + scene.name + "]\n";
            for (const std::string& r : roots)
                text += r;
        }
        return text;
    }

    // Serializes one entity into a scratch document, tidies the XML and then calls itself for the
    // children, so a root's text holds its whole subtree. Workbench's text contains Vice, which
    // contains Jaw, followed by Drawer.
    static std::string EntityText(Entity& entity)
    {
        pugi::xml_document document;
        XMLHandle element(document.append_child("Entity"), nullptr);
        entity.Serialize(element);
        element.node.remove_attribute("EntityID");
        pugi::xml_node list = element.node.child("ComponentList");
        // This component stores parent and child ids, which change on re-creation. The nesting
        // written below carries the same information without them.
        list.remove_child("HierarchyComponent");
        // The nodes are collected before being moved, because moving them while stepping through
        // siblings would upset the walk.
        std::vector<pugi::xml_node> components;
        for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling())
            components.push_back(c);
        std::sort(components.begin(), components.end(),
                  [](pugi::xml_node a, pugi::xml_node b) { return std::string(a.name()) < b.name(); });
        // Each move puts a node at the end of the list, so one pass in sorted order leaves the
        // whole list sorted: Transform, ScriptComponent becomes ScriptComponent, Transform.
        for (pugi::xml_node c : components)
            list.append_move(c);
        std::ostringstream out;
        element.node.print(out, " ", pugi::format_raw);
        // A zero that a placement computed may come out negative; it is the same value.
        std::string text = out.str() + "\n";
        // The quotes in the pattern limit it to whole values: "-0.000000" loses its minus sign,
        // while "-0.500000" stays as it is.
        for (std::size_t at = text.find("\"-0.000000\""); at != std::string::npos; at = text.find("\"-0.000000\"", at))
            text.erase(at + 1, 1);
        // The braces appear even without children, so gaining or losing an empty hierarchy
        // component still shows in the text.
        if (HierarchyComponent* h = entity.GetComponent<HierarchyComponent>())
        {
            std::string children;
            // Children keep their list order and are not sorted, so an undo that puts a child back
            // in the wrong position makes the texts differ.
            for (const Handle& c : h->children)
                if (Entity* child = c.Get<Entity>())
                    children += "  " + EntityText(*child);
            text += "{\n" + children + "}\n";
        }
        return text;
    }

    // What the next frame does to the edits: the lifecycle pass frees
    // destroyed entities and starts new ones, the script pass starts new
    // scripts and deletes removed ones.
    void Settle()
    {
        // Runs before the script pass, so that the loop below walks the records as they stand
        // after removals.
        level->ProcessLifecycle();
        for (Scene& scene : level->scenes)
            for (auto& [id, record] : scene.entities)
                if (Entity* e = record.handle.Get<Entity>())
                    if (ScriptComponent* scripts = e->GetComponent<ScriptComponent>())
                        scripts->StartAndDeleteScripts(0.0);
    }

    static UMRManager& Manager() { return UMRManager::Instance(); }

    // Held by pointer so that SetUp can create the folder and TearDown can choose when it goes,
    // after the level.
    std::unique_ptr<TempFolder> folder;
    // Ended through Destroy, not delete; null until Load has run.
    Level* level = nullptr;
    // Belongs to level and is fetched anew by each Load.
    Scene* main = nullptr;
    std::vector<std::string> savedSounds;
};
