// The undo manager: id remap, first-action map, refusals, renames merged per
// series, and the undo and redo commands.
#include <gtest/gtest.h>
#include <map>

#include "Editor/Undo/EntityActions.h"
#include "Engine/Entity/ScriptComponent.h"
#include "tests/undo_core/UndoFixture.h"

namespace
{
// An action that only counts its executions.
struct Probe final : UMRAction
{
    // The flag is what Execute reports; false builds a step that the manager has to treat as
    // failed.
    explicit Probe(bool succeeds = true) : succeeds(succeeds) {}
    bool Execute() override
    {
        ++runs;
        return succeeds;
    }
    std::string GetType() const override { return "Probe"; }
    bool succeeds;
    int runs = 0;
};
} // namespace

class UMRManagerTest : public UndoFixture
{};

TEST_F(UMRManagerTest, RemapFollowsChainsAndNeverReplacesAnEntry)
{
    UMRManager& m = Manager();
    // An id without a mapping resolves to itself, so a caller can resolve an id without first
    // asking whether it was remapped.
    EXPECT_EQ(m.ResolveEntityID(7), 7);
    EXPECT_EQ(m.LinkEntityID(5, 9), 9);
    EXPECT_EQ(m.LinkEntityID(9, 12), 12);
    // Resolution walks the whole chain, 5 to 9 to 12, although the entry stored for 5 still says
    // 9.
    EXPECT_EQ(m.ResolveEntityID(5), 12);
    EXPECT_EQ(m.ResolveEntityID(9), 12);
    // The return value is the target in force for 5, which is 9, and not the 12 passed in.
    EXPECT_EQ(m.LinkEntityID(5, 12), 9); // the first mapping stays
    EXPECT_EQ(m.remap.at(5), 9);
}

TEST_F(UMRManagerTest, OnlyAnIdsFirstActionReleasesIt)
{
    UMRManager& m = Manager();
    Probe* first = UMRManager::Create<Probe>();
    Probe* later = UMRManager::Create<Probe>();
    // The registered action becomes the owner of id 5. Tracking a second action for the same id
    // leaves that ownership alone.
    m.RegisterAction(5, first);
    m.TrackAction(5, later);
    m.LinkEntityID(5, 9);

    // Neither call may erase anything: the first names an action that does not own id 5, the
    // second an id that has no entry.
    m.ReleaseAction(5, later);
    m.ReleaseAction(77, first);
    EXPECT_EQ(m.remap.count(5), 1u);
    EXPECT_EQ(m.firstAction.count(5), 1u);

    m.ReleaseAction(5, first);
    EXPECT_EQ(m.remap.count(5), 0u);
    EXPECT_EQ(m.firstAction.count(5), 0u);
    // These probes never enter a stack, so the test has to destroy them itself.
    UMRManager::Destroy(first);
    UMRManager::Destroy(later);
}

TEST_F(UMRManagerTest, EntryOfADestroyedActionMatchesNoActionBuiltInItsMemory)
{
    UMRManager& m = Manager();
    Probe* gone = UMRManager::Create<Probe>();
    void* block = gone;
    m.RegisterAction(5, gone);
    // Destroyed without a release, so the entry of id 5 outlives the action it was made for.
    UMRManager::Destroy(gone);
    m.LinkEntityID(5, 9);

    Probe* reused = UMRManager::Create<Probe>();
    EXPECT_EQ(static_cast<void*>(reused), block); // the pool hands the block out again
    // The map holds serial numbers, not addresses, and the new probe has its own serial. If
    // addresses were compared, this release would take the new probe for the owner and drop the
    // mapping from 5 to 9.
    m.ReleaseAction(5, reused);
    EXPECT_EQ(m.remap.count(5), 1u);
    UMRManager::Destroy(reused);
}

TEST_F(UMRManagerTest, RecordsAreRefusedOutsideEditModeInTheEditorsSceneAndForGoneEntities)
{
    Editor& editor = Editor::Instance();
    Entity* cursor = Find("Cursor", level->GetScene("UI"));
    struct Case
    {
        const char* name;
        unsigned mode;
        Handle editorEntity;
        Handle entity;
        bool accepted;
    };
    // The edit bit alone opens recording, so 1u | 4u is refused just like 0u. An editor entity
    // blocks only entities of its own scene, and a stale editor entity blocks nothing.
    const Case cases[] = {
        {"edit mode", Editor::EditModeBit, Handle{}, HandleOf("Wall"), true},
        {"edit bit clear", 0u, Handle{}, HandleOf("Wall"), false},
        {"other bits only", 1u | 4u, Handle{}, HandleOf("Wall"), false},
        {"editor entity in the same scene", Editor::EditModeBit, HandleOf("Lamp"), HandleOf("Wall"), false},
        {"editor entity in another scene", Editor::EditModeBit, cursor->GetHandle(), HandleOf("Wall"), true},
        {"stale editor entity", Editor::EditModeBit, Handle{HandleOf("Lamp").slot, 2}, HandleOf("Wall"), true},
        {"stale entity", Editor::EditModeBit, Handle{}, Handle{HandleOf("Wall").slot, 2}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Manager().Clear();
        // One redo entry is planted per case: a refused record has to leave it there, an accepted
        // one has to remove it.
        Manager().redoStack.push_back(UMRManager::Create<Probe>());
        editor.mode = c.mode;
        editor.editorEntity = c.editorEntity;
        // Three kinds of record go through the same check, so a case ends with three undo entries
        // or none.
        Manager().RecordEntityNameAction(c.entity, "Before", false);
        Manager().RecordTagAction(c.entity, 2, 0);
        Manager().RecordNewEntityAction(c.entity, 0);
        EXPECT_EQ(Manager().undoStack.size(), c.accepted ? 3u : 0u);
        EXPECT_EQ(Manager().redoStack.size(), c.accepted ? 0u : 1u);
        EXPECT_EQ(Manager().firstAction.empty(), !c.accepted);
    }
    // The editor is a singleton, so the last case's state would otherwise stay set after this
    // test.
    editor.mode = Editor::EditModeBit;
    editor.editorEntity = Handle{};
}

TEST_F(UMRManagerTest, ParentingRecordTestsTheParentThenTheChild)
{
    Editor::Instance().editorEntity = Find("Cursor", level->GetScene("UI"))->GetHandle();
    Handle uiEntity = Editor::Instance().editorEntity;
    // The UI entity takes one entity argument and then the other. Either place is enough for a
    // refusal, because the editor's own entity is in that scene.
    Manager().RecordParentingAction(0, uiEntity, HandleOf("Wall"), Handle{});
    Manager().RecordParentingAction(0, HandleOf("Wall"), uiEntity, Handle{});
    EXPECT_TRUE(Manager().undoStack.empty());
    Manager().RecordParentingAction(0, HandleOf("Drawer"), HandleOf("Wall"), Handle{});
    ASSERT_EQ(Manager().undoStack.size(), 1u);
    EXPECT_EQ(Manager().firstAction.size(), 2u); // parent and child tracked
}

TEST_F(UMRManagerTest, RenamesMergeOnlyWithinOneSeriesOfOneEntity)
{
    struct Rename
    {
        const char* entity;
        const char* to;
        bool merge;
    };
    struct Case
    {
        const char* name;
        std::vector<Rename> renames;
        std::size_t actions;
    };
    // A merge needs the flag and a rename of the same entity on top of the stack. In the third
    // case Lamp's rename lies in between, so Wall's second rename starts a new entry in spite of
    // its flag, which makes three.
    const std::vector<Case> cases = {
        {"series", {{"Wall", "B", false}, {"Wall", "C", true}, {"Wall", "D", true}}, 1},
        {"merge flag clear", {{"Wall", "B", false}, {"Wall", "C", false}}, 2},
        {"other entity between", {{"Wall", "B", false}, {"Lamp", "L", true}, {"Wall", "C", true}}, 3},
        {"first of a series on an empty stack", {{"Wall", "B", true}}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Loading comes before the snapshot and the lookups, because the redo at the end of a case
        // leaves its renamed entities behind.
        Load();
        Manager().Clear();
        const std::string before = LevelText();
        const std::map<std::string, Entity*> entities = {{"Wall", Find("Wall")}, {"Lamp", Find("Lamp")}};
        for (const Rename& r : c.renames)
        {
            Entity* e = entities.at(r.entity);
            // The record is made after the edit and takes the name from before it, so the old name
            // must be copied first.
            const std::string old = e->name;
            e->name = r.to;
            Manager().RecordEntityNameAction(e->GetHandle(), old, r.merge);
        }
        const std::string after = LevelText();
        EXPECT_EQ(Manager().undoStack.size(), c.actions);
        // Undo returns false once the stack is empty, which ends the loop. Comparing the whole
        // level text then shows that the merged entries lost nothing.
        while (Manager().Undo())
        {}
        EXPECT_EQ(LevelText(), before);
        while (Manager().Redo())
        {}
        EXPECT_EQ(LevelText(), after);
    }
}

TEST_F(UMRManagerTest, MergedRenameRestoresTheFirstNameAndLeavesTheIdsFirstEntryAlone)
{
    Entity* wall = Find("Wall");
    wall->name = "B";
    Manager().RecordEntityNameAction(wall->GetHandle(), "Wall", true);
    const std::uint64_t firstSerial = Manager().firstAction.at(wall->entityID);
    wall->name = "C";
    Manager().RecordEntityNameAction(wall->GetHandle(), "B", true);
    ASSERT_EQ(Manager().undoStack.size(), 1u);
    EXPECT_EQ(Manager().firstAction.at(wall->entityID), firstSerial);
    // Merging puts a new action with its own serial on top, while the id's entry keeps the serial
    // of the first one.
    EXPECT_NE(Manager().undoStack.back()->Serial(), firstSerial);

    ASSERT_TRUE(Manager().Undo());
    // The second record passed "B" as the old name, yet undo goes back to "Wall", the name from
    // before the series.
    EXPECT_EQ(wall->name, "Wall");
    ASSERT_TRUE(Manager().Redo());
    EXPECT_EQ(wall->name, "C");
}

TEST_F(UMRManagerTest, UndoAndRedoMoveActionsAndOnlyRecordsEmptyTheRedoStack)
{
    Probe* a = UMRManager::Create<Probe>();
    Probe* b = UMRManager::Create<Probe>();
    Manager().Push(a, 1);
    Manager().Push(b, 1);
    EXPECT_FALSE(Manager().Redo());

    ASSERT_TRUE(Manager().Undo());
    ASSERT_TRUE(Manager().Undo());
    EXPECT_FALSE(Manager().Undo());
    EXPECT_EQ(Manager().redoStack.size(), 2u);
    EXPECT_EQ(Manager().redoStack.back(), a); // newest undone on top

    ASSERT_TRUE(Manager().Redo());
    EXPECT_EQ(Manager().undoStack.back(), a);
    EXPECT_EQ(Manager().redoStack.size(), 1u);
    // The first probe ran once for undo and once for redo; the second ran only for undo and is
    // still on the redo stack.
    EXPECT_EQ(a->runs, 2);
    EXPECT_EQ(b->runs, 1);

    // Each stack holds one action here, so both commands have work to do and refuse only because
    // the edit bit is clear.
    Editor::Instance().mode = 0;
    EXPECT_FALSE(Manager().Undo());
    EXPECT_FALSE(Manager().Redo());
    Editor::Instance().mode = Editor::EditModeBit;
    EXPECT_EQ(a->runs, 2);

    Manager().RecordTagAction(HandleOf("Wall"), 2, 0);
    EXPECT_TRUE(Manager().redoStack.empty());
    Manager().ClearActions(Manager().redoStack); // empty: nothing happens
}

TEST_F(UMRManagerTest, AnActionThatFailsIsDropped)
{
    Probe* failing = UMRManager::Create<Probe>(false);
    Manager().Push(failing, 1);
    // The failed action leaves the undo stack without reaching the redo stack, so it cannot be
    // tried again.
    EXPECT_FALSE(Manager().Undo());
    EXPECT_TRUE(Manager().undoStack.empty());
    EXPECT_TRUE(Manager().redoStack.empty());
}

TEST_F(UMRManagerTest, ScriptClosedInTheInspectorIsRecordedAsARemoval)
{
    // Stops the test before the call below if nothing has filled this static hook.
    ASSERT_NE(ScriptComponent::onScriptClosed, nullptr);
    ScriptComponent::onScriptClosed("CloudBehaviour", HandleOf("Vice"));
    ASSERT_EQ(Manager().undoStack.size(), 1u);
    EXPECT_EQ(Manager().undoStack.back()->GetType(), "MainScriptAction");
}
