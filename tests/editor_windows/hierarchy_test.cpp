/*
 * Runs the level hierarchy window in a headless ImGui: a test draws it, works out the id ImGui
 * gives a widget, clicks, drags or types there, then checks the level, the files on disk and the
 * undo stack. The window reads the edited level and the selection from the Editor singleton and
 * its creation choices from a static, so the fixture resets them around each test. Rows can be
 * found once a frame has drawn them, which is why tests draw or call OpenList before clicking.
 * Naming, file removal and some of the drop checks call the window's functions directly.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "Editor/Editor.h"
#include "Editor/EditorWidgets.h"
#include "Editor/LevelHierarchy.h"
#include "Editor/Undo/ChangeActions.h"
#include "Editor/Undo/UMRManager.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/Transform.h"
#include "tests/editor_windows/ItemFinder.h"
#include "tests/support/ImGuiHeadless.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace
{
std::vector<std::string> Names(const Level& level)
{
    std::vector<std::string> names;
    for (const Scene& scene : level.scenes)
        names.push_back(scene.name);
    return names;
}

// The handle must be live, since the entity is dereferenced unchecked. Null means the entity has
// no hierarchy component.
HierarchyComponent* HierarchyOf(Handle entity)
{
    return entity.Get<Entity>()->GetComponent<HierarchyComponent>();
}

// Null covers two cases: an entity without the component, and one whose component has no parent.
// Tests that must tell them apart ask HierarchyOf.
Entity* ParentOf(Handle entity)
{
    HierarchyComponent* hierarchy = HierarchyOf(entity);
    return hierarchy ? hierarchy->GetParent() : nullptr;
}
} // namespace

TEST(SceneNaming, NewNamesCountUpAndAreNeverTaken)
{
    struct Case
    {
        std::vector<std::string> scenes;
        const char* expected;
    };
    // The number is neither the lowest free one nor the highest plus one: a lone Scn10 gives Scn2.
    // Names of another form do not count, so Main and UI still give Scn1, and a gap is used, so
    // Scn1 and Scn3 give Scn2.
    const Case cases[] = {
        {{}, "Scn1"},
        {{"Scn1", "Scn2"}, "Scn3"},
        {{"Scn10"}, "Scn2"},
        {{"Main", "UI"}, "Scn1"},
        {{"Scn2", "Scn1"}, "Scn3"}, // the count alone would give a second Scn2
        {{"Scn1", "Scn3"}, "Scn2"},
    };
    for (const Case& c : cases)
    {
        Level* level = Level::Create("Naming");
        for (const std::string& name : c.scenes)
            level->AddScene(name);
        EXPECT_EQ(LevelHierarchy::NewSceneName(*level), c.expected) << c.scenes.size();
        level->Destroy();
    }
}

class HierarchyWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder comes first because the relative Data/Scenes paths here and in the tests
        // resolve against the working directory.
        folder = std::make_unique<TempFolder>("hierarchy", TempFolder::Enter);
        fs::create_directories("Data/Scenes");
        level = Level::Create("Farm");
        main = level->AddScene("Main");
        Editor& editor = Editor::Instance();
        editor.editedLevel = level;
        editor.selection = Handle{};
        window.owner = &editor;
        // The choices are static and outlive the window, so a scene or creation mode picked in one
        // test would otherwise carry over to the next.
        LevelHierarchy::choices = HierarchyChoices{};
        UMRManager::Instance().Clear();
        ui.draw = [this] { DrawBody(); };
    }

    // The undo entries and the editor's pointers go before the level does, so neither is left
    // referring to entities or a level that has been destroyed.
    void TearDown() override
    {
        UMRManager::Instance().Clear();
        Editor::Instance().editedLevel = nullptr;
        Editor::Instance().selection = Handle{};
        level->Destroy();
        folder.reset();
    }

    // A null scene means Main. The scene pointer, the name and the Transform are filled in here
    // because the tests treat an entity straight from CreateEntity as bare.
    Handle Add(const std::string& name, Scene* scene = nullptr)
    {
        scene = scene ? scene : main;
        Handle handle = scene->CreateEntity();
        Entity* entity = handle.Get<Entity>();
        entity->scene = scene;
        entity->name = name;
        entity->AddComponent<Transform>();
        return handle;
    }

    void DrawBody() { DrawWindowAt(window, ImVec2(600, 700)); }

    void Draw() { ui.Step(); }

    // Null until a frame has drawn a window of that name.
    ImGuiWindow* Window(const char* name) const { return ImGui::FindWindowByName(name); }

    // The rows live in this child window, so their ids are seeded from its ID and not from the
    // outer window's.
    ImGuiWindow* List() { return ChildWindow(ui, "Level Hierarchy", "/List_"); }

    bool Find(ImGuiWindow* w, ImGuiID id, ImVec2& at) { return FindItem(ui, w, id, at); }

    void Click(ImVec2 at) { ui.Click(at); }

    bool ClickItem(const char* windowName, ImGuiID id)
    {
        ImVec2 at;
        if (!Find(Window(windowName), id, at))
            return false;
        Click(at);
        return true;
    }

    // Opens the first scene's "Entities" header and the given rows' nodes.
    void OpenList(const std::vector<Handle>& open = {})
    {
        // The first frame creates the window, without which there is no ID or state storage to
        // write to.
        Draw();
        ImGuiWindow* w = Window("Level Hierarchy");
        // ImGui keeps a node's open flag in the window's storage under the item's id. Writing 1
        // there opens the header without a click, and the next frame draws what is inside.
        w->StateStorage.SetInt(ItemId(Under(w->ID, 1), "Entities"), 1);
        Draw();
        ASSERT_NE(List(), nullptr);
        // Row nodes are opened in the list's own storage, which exists only after the header has
        // been drawn open. The last Draw then lays out their children.
        for (Handle h : open)
            List()->StateStorage.SetInt(ItemId(Under(List()->ID, h.Get<Entity>()->entityID), "Entity"), 1);
        Draw();
    }

    // The tree node of a top-level row, and of a child row under its parent's.
    ImGuiID RowId(Handle entity) { return ItemId(Under(List()->ID, entity.Get<Entity>()->entityID), "Entity"); }
    // Repeats the window's id chain: the parent's node id seeds the hash of the child's text, and
    // that seeds "Entity". Parent 4 and child 7 give "Child entity 4 7". It fits children of
    // top-level rows only, as the seed is RowId.
    ImGuiID ChildRowId(Handle parent, Handle child)
    {
        const std::string id = "Child entity " + std::to_string(parent.Get<Entity>()->entityID) + " " +
                               std::to_string(child.Get<Entity>()->entityID);
        return ItemId(ImHashStr(id.c_str(), 0, RowId(parent)), "Entity");
    }

    // A row that is not found fails the test without stopping it, so the caller goes on with the
    // position it gets.
    ImVec2 At(ImGuiID row)
    {
        ImVec2 at;
        EXPECT_TRUE(Find(List(), row, at));
        return at;
    }

    void Drag(ImVec2 from, ImVec2 to) { ui.Drag(from, to); }

    // Declared before the window, so the ImGui context is built first and outlives it.
    ImGuiHeadless ui;
    LevelHierarchy window{"Level Hierarchy", true};
    std::unique_ptr<TempFolder> folder;
    Level* level = nullptr;
    Scene* main = nullptr;
};

TEST_F(HierarchyWindow, SceneAddedAndRemovedWithItsFileUnderTheLevelsStoredName)
{
    Draw();
    ASSERT_TRUE(ClickItem("Level Hierarchy", ItemId(Window("Level Hierarchy")->ID, "Create scene")));
    EXPECT_EQ(Names(*level), (std::vector<std::string>{"Main", "Scn1"}));
    EXPECT_EQ(level->sceneNames, (std::vector<std::string>{"Main", "Scn1"}));

    // A scene's file is named after the level and the scene joined by an underscore, here Farm and
    // Scn1.
    WriteFile("Data/Scenes/Farm_Scn1.xml", "<Scene/>\n");
    WriteFile("Data/Scenes/Farm_Main.xml", "<Scene/>\n");
    // A level renamed in the window still has its files under the old name.
    level->name = "Renamed";
    // A decoy under the new name: a removal that built its path from level->name would delete this
    // file and leave Farm_Scn1.xml behind.
    WriteFile("Data/Scenes/Renamed_Scn1.xml", "<Scene/>\n");

    // The second scene's "X" (the first scene's "X" and header took ids 1 and 2),
    // then "Yes" in the modal.
    ASSERT_TRUE(ClickItem("Level Hierarchy", ItemId(Under(Window("Level Hierarchy")->ID, 3), "X")));
    // The click only notes which scene is meant. The scene and its file stay until the modal is
    // answered.
    EXPECT_TRUE(window.m_removeScenePending);
    EXPECT_EQ(window.m_sceneToRemove, "Scn1");
    Draw();
    ASSERT_NE(Window("Remove scene"), nullptr);
    ASSERT_TRUE(ClickItem("Remove scene", ItemId(Window("Remove scene")->ID, "Yes")));
    EXPECT_FALSE(window.m_removeScenePending);

    EXPECT_EQ(level->sceneNames, (std::vector<std::string>{"Main"}));
    EXPECT_FALSE(fs::exists("Data/Scenes/Farm_Scn1.xml"));
    EXPECT_TRUE(fs::exists("Data/Scenes/Renamed_Scn1.xml"));
    EXPECT_TRUE(fs::exists("Data/Scenes/Farm_Main.xml"));
}

TEST_F(HierarchyWindow, RemovalDeletesNothingForANameThatIsNoScene)
{
    WriteFile("Data/Scenes/Farm_Ghost.xml", "<Scene/>\n");
    EXPECT_FALSE(LevelHierarchy::RemoveSceneAndFile(*level, "Ghost"));
    EXPECT_TRUE(fs::exists("Data/Scenes/Farm_Ghost.xml"));
    // Removing a scene twice deletes its file once, and nothing the second time.
    WriteFile("Data/Scenes/Farm_Main.xml", "<Scene/>\n");
    EXPECT_TRUE(LevelHierarchy::RemoveSceneAndFile(*level, "Main"));
    // The file is put back so that the second call has something to delete. It must refuse because
    // the scene is gone, not because the file is.
    WriteFile("Data/Scenes/Farm_Main.xml", "<Scene/>\n");
    EXPECT_FALSE(LevelHierarchy::RemoveSceneAndFile(*level, "Main"));
    EXPECT_TRUE(fs::exists("Data/Scenes/Farm_Main.xml"));
}

TEST_F(HierarchyWindow, RemovalRefusesFileNamesThatCouldLeaveTheScenesFolder)
{
    struct Case
    {
        const char* levelName;
        const char* sceneName;
        const char* victim; // the file the plain path would delete
    };
    // The first case's path runs through Farm_ as a folder. Without it the path could fail to
    // resolve, and the file would survive for the wrong reason.
    fs::create_directories("Data/Scenes/Farm_");
    // Joined plainly, the first case gives Data/Scenes/Farm_/../../victim.xml, which is
    // Data/victim.xml, and the second gives Data/Scenes/../.._victim.xml, which is
    // Data/.._victim.xml. The others stay inside the folder but are refused as well: a dotted
    // name, a backslash, and an empty scene or level name.
    const Case cases[] = {
        {"Farm", "/../../victim", "Data/victim.xml"}, {"../..", "victim", "Data/.._victim.xml"},
        {"Farm", "..", "Data/Scenes/Farm_...xml"},    {"Farm", "a\\b", "Data/Scenes/Farm_a\\b.xml"},
        {"Farm", "", "Data/Scenes/Farm_.xml"},        {"", "Main", "Data/Scenes/_Main.xml"},
    };
    for (const Case& c : cases)
    {
        WriteFile(c.victim, "<Scene/>\n");
        Level* other = Level::Create(c.levelName);
        other->AddScene(c.sceneName);
        // False says that the file was kept. It does not mean that the scene was, as the check on
        // sceneNames below shows.
        EXPECT_FALSE(LevelHierarchy::RemoveSceneAndFile(*other, c.sceneName)) << c.levelName << " " << c.sceneName;
        EXPECT_TRUE(fs::exists(c.victim)) << c.victim;
        // The scene itself still leaves the level: only its file is kept.
        EXPECT_TRUE(other->sceneNames.empty());
        other->Destroy();
    }
}

TEST_F(HierarchyWindow, DropsAttachMoveDetachAndRefuseLoops)
{
    const Handle a = Add("A"), b = Add("B"), c = Add("C");
    // Sets the three fields a released drag leaves behind and completes the drop. Accepted or
    // refused, a drop with a live dragged entity must clear them, or it would be handled again on
    // a later frame.
    auto drop = [this](Handle dragged, Handle target) {
        window.m_draggedEntity = dragged;
        window.m_dropTarget = target;
        window.m_dropPending = true;
        window.CompleteDrop();
        EXPECT_FALSE(window.m_dropPending);
        EXPECT_TRUE(window.m_draggedEntity.IsNull());
        EXPECT_TRUE(window.m_dropTarget.IsNull());
    };
    // Each change is recorded before it is made; a refused drop records nothing.
    UMRManager& undo = UMRManager::Instance();
    // Reads the kind of the newest parenting action: the drops below show 0 for attach, 1 for
    // detach and 2 for move. It gives -1 when the top entry is of another type.
    auto recorded = [&undo]() -> int {
        auto* action = dynamic_cast<UMRParentingAction*>(undo.Top());
        return action ? action->type : -1;
    };
    drop(c, a); // attach
    EXPECT_EQ(ParentOf(c), a.Get<Entity>());
    EXPECT_EQ(recorded(), 0);
    drop(c, b); // move
    EXPECT_EQ(ParentOf(c), b.Get<Entity>());
    EXPECT_EQ(HierarchyOf(b)->children.size(), 1u);
    EXPECT_EQ(recorded(), 2);
    // The next three drops change nothing, so the stack must still have this size after them.
    const std::size_t entries = undo.undoStack.size();
    drop(c, b); // onto its own parent: nothing changes
    EXPECT_EQ(HierarchyOf(b)->children.size(), 1u);
    drop(b, c); // onto its own child: refused
    EXPECT_EQ(ParentOf(b), nullptr);
    EXPECT_EQ(ParentOf(c), b.Get<Entity>());
    drop(b, b); // onto itself: refused
    EXPECT_EQ(ParentOf(b), nullptr);
    EXPECT_EQ(undo.undoStack.size(), entries);
    drop(c, Handle{}); // detach to the top level
    EXPECT_EQ(ParentOf(c), nullptr);
    // Losing its last child removes b's hierarchy component altogether, so the result is a null
    // component and not an empty child list.
    EXPECT_EQ(HierarchyOf(b), nullptr);
    EXPECT_EQ(recorded(), 1);

    // A dragged entity that is gone leaves the drop pending and changes nothing.
    Handle gone = c;
    // Changing the generation alone gives a handle that no longer resolves, while c itself stays
    // alive.
    gone.generation += 2;
    window.m_draggedEntity = gone;
    window.m_dropTarget = a;
    window.m_dropPending = true;
    window.CompleteDrop();
    EXPECT_TRUE(window.m_dropPending);
}

TEST_F(HierarchyWindow, DraggingARowOntoAnotherRowReparentsIt)
{
    const Handle a = Add("A"), b = Add("B");
    OpenList();
    // Both positions are read before the drag, while the two rows are still at the top level.
    const ImVec2 rowA = At(RowId(a)), rowB = At(RowId(b));
    Drag(rowB, rowA);
    EXPECT_EQ(ParentOf(b), a.Get<Entity>());
    EXPECT_FALSE(window.m_dragging);
    EXPECT_FALSE(window.m_dropPending);
    // The drop is one undo step.
    ASSERT_EQ(UMRManager::Instance().undoStack.size(), 1u);
    EXPECT_TRUE(UMRManager::Instance().Undo());
    EXPECT_EQ(ParentOf(b), nullptr);
    EXPECT_TRUE(UMRManager::Instance().Redo());
    EXPECT_EQ(ParentOf(b), a.Get<Entity>());

    // A plain click selects and drops the row on its own parent: no change.
    OpenList({a});
    Click(At(ChildRowId(a, b)));
    EXPECT_EQ(Editor::Instance().selection, b);
    EXPECT_EQ(ParentOf(b), a.Get<Entity>());
    EXPECT_TRUE(UMRManager::Instance().redoStack.empty());
    EXPECT_EQ(UMRManager::Instance().undoStack.size(), 1u);
}

TEST_F(HierarchyWindow, StaleChildHandlesAreSkipped)
{
    const Handle a = Add("A"), b = Add("B");
    a.Get<Entity>()->AddComponent<HierarchyComponent>()->AddChild(b);
    Handle gone = b;
    gone.generation += 2; // a handle whose entity no longer exists
    // The dead handle goes in front of b, so a loop that stopped at the first one it could not
    // resolve would never draw b.
    HierarchyOf(a)->children.push_front(gone);
    OpenList({a});
    EXPECT_EQ(ParentOf(b), a.Get<Entity>());
    // The live child's row is still drawn under its parent.
    ImVec2 at;
    EXPECT_TRUE(Find(List(), ChildRowId(a, b), at));
    // Taken out again so that the made-up handle is not in the list when TearDown destroys the
    // level.
    HierarchyOf(a)->children.pop_front();
}

TEST_F(HierarchyWindow, NoLevelDrawsANoteAndChangesNothing)
{
    // Only the editor's pointer is cleared. The level itself lives on, so the test can check it
    // afterwards and TearDown can destroy it.
    Editor::Instance().editedLevel = nullptr;
    // Stands in for an "X" click made earlier, since without a level there is no scene row to
    // click.
    window.m_removeScenePending = true;
    window.m_sceneToRemove = "Main";
    WriteFile("Data/Scenes/Farm_Main.xml", "<Scene/>\n");
    Draw();
    Draw();
    ASSERT_NE(Window("Remove scene"), nullptr);
    ASSERT_TRUE(ClickItem("Remove scene", ItemId(Window("Remove scene")->ID, "Yes")));
    EXPECT_TRUE(fs::exists("Data/Scenes/Farm_Main.xml"));
    EXPECT_EQ(level->sceneNames, (std::vector<std::string>{"Main"}));
}

TEST_F(HierarchyWindow, CreatedEntitiesAreRecordedAndTheRowsXDeletesThem)
{
    LevelHierarchy::choices.sceneIndex = 0;
    LevelHierarchy::choices.sceneName = "Main";
    Draw();
    ASSERT_TRUE(ClickItem("Level Hierarchy", ItemId(Window("Level Hierarchy")->ID, "Create entity")));
    ASSERT_EQ(main->EntityCount(), 1u);
    const Handle created = main->entities.begin()->second.handle;
    EXPECT_EQ(created.Get<Entity>()->scene, main);
    EXPECT_TRUE(Editor::Instance().selection.IsNull()); // not selected
    UMRManager& undo = UMRManager::Instance();
    ASSERT_EQ(undo.undoStack.size(), 1u);
    EXPECT_EQ(undo.Top()->GetType(), "NewEntityAction");

    // Archetype mode with a name that is no archetype creates nothing.
    LevelHierarchy::choices.creationMode = 1;
    LevelHierarchy::choices.archetypeName = "NoSuchArchetype";
    ASSERT_TRUE(ClickItem("Level Hierarchy", ItemId(Window("Level Hierarchy")->ID, "Create entity")));
    EXPECT_EQ(main->EntityCount(), 1u);
    LevelHierarchy::choices.creationMode = 0;

    OpenList();
    Editor::Instance().selection = created;
    ImVec2 at;
    ASSERT_TRUE(Find(List(), ItemId(Under(List()->ID, created.Get<Entity>()->entityID), "X"), at));
    Click(at);
    // Deleting from the row only marks the record. It is still in the map at this point, which is
    // why begin() can be read here.
    EXPECT_EQ(main->entities.begin()->second.state, EntityRecord::ToBeRemoved);
    EXPECT_TRUE(Editor::Instance().selection.IsNull());
    // Creating and deleting are separate undo steps, and the failed archetype in between added
    // none.
    EXPECT_EQ(undo.undoStack.size(), 2u);
}

TEST_F(HierarchyWindow, APlainClickOnARowSelectsItAndAddsNothing)
{
    // A bare entity (no Transform, no hierarchy), as "Create entity" makes
    // one, and a child row: a click only selects.
    Handle bare = main->CreateEntity();
    bare.Get<Entity>()->scene = main;
    bare.Get<Entity>()->name = "Bare";
    const Handle parent = Add("Parent"), child = Add("Child");
    parent.Get<Entity>()->AddComponent<HierarchyComponent>()->AddChild(child);
    OpenList({parent});
    // The ids are hashes of entity ids and fixed texts, so the second one stays valid after the
    // first click has redrawn the list.
    for (const auto& [row, clicked] : {std::pair{RowId(bare), bare}, std::pair{ChildRowId(parent, child), child}})
    {
        Click(At(row));
        EXPECT_EQ(Editor::Instance().selection, clicked);
    }
    EXPECT_FALSE(bare.Get<Entity>()->HasComponent<HierarchyComponent>());
    EXPECT_FALSE(bare.Get<Entity>()->HasComponent<Transform>());
    EXPECT_EQ(ParentOf(child), parent.Get<Entity>());
    EXPECT_EQ(UMRManager::Instance().undoStack.size(), 0u);
}

TEST_F(HierarchyWindow, ActionsFindTheirSceneAfterItIsRenamedInTheWindow)
{
    const Handle crate = Add("Crate");
    UMRManager& undo = UMRManager::Instance();
    // Each pass stores the name it replaces: first Crate, then Barrel. Two undos from Box must
    // therefore give Barrel and then Crate.
    for (const char* name : {"Barrel", "Box"})
    {
        const std::string before = crate.Get<Entity>()->name;
        crate.Get<Entity>()->name = name;
        undo.RecordEntityNameAction(crate, before, false);
    }
    // The scene's name field: the level name, the scene picker and the
    // filter took widgets 0 to 2, the scene's "Active" box 3.
    Draw();
    ImVec2 at;
    ASSERT_TRUE(Find(Window("Level Hierarchy"), Under(Window("Level Hierarchy")->ID, 4), at));
    Click(at);
    // End moves the caret behind the existing text, so typing Hall turns Main into MainHall
    // wherever the click landed.
    ui.PressKey(ImGuiKey_End);
    ui.Type("Hall");
    ui.PressKey(ImGuiKey_Enter);
    ASSERT_EQ(main->name, "MainHall");
    EXPECT_EQ(level->sceneNames, (std::vector<std::string>{"MainHall"}));

    // Renaming the scene added no entry. Both actions were recorded while it was still called Main
    // and must now find it as MainHall.
    ASSERT_EQ(undo.undoStack.size(), 2u);
    EXPECT_TRUE(undo.Undo());
    EXPECT_EQ(crate.Get<Entity>()->name, "Barrel");
    EXPECT_TRUE(undo.Undo());
    EXPECT_EQ(crate.Get<Entity>()->name, "Crate");
    EXPECT_TRUE(undo.Redo());
    EXPECT_EQ(crate.Get<Entity>()->name, "Barrel");
    EXPECT_EQ(undo.undoStack.size() + undo.redoStack.size(), 2u) << "no action was dropped";
}
