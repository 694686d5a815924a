/*
 * Checks that the four script lists split the registered script classes by id without gaps or
 * repeats, then exercises undo recording at its edges. The list macros are expanded into name
 * strings, which are looked up in the registry. The later tests attach a script to a new entity,
 * record old values before changing fields, and step through the undo stack in reverse order.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "Engine/Scripting/ScriptRegistry.h"
#include "tests/undo_data/ScriptGroups.h"

HW_DATA_SCRIPTS(HW_EXTERN_SCRIPT_ACTIONS)

namespace
{
using script_groups::ScriptGroupsTest;

// Turns each class into a quoted name plus a comma; the trailing comma is legal in a braced list.
#define HW_NAME_OF(T) #T,
const std::vector<std::string> groupA = {HW_DATA_SCRIPTS_A(HW_NAME_OF)};
const std::vector<std::string> groupB = {HW_DATA_SCRIPTS_B(HW_NAME_OF)};
const std::vector<std::string> groupC = {HW_DATA_SCRIPTS_C(HW_NAME_OF)};
const std::vector<std::string> groupD = {HW_DATA_SCRIPTS_D(HW_NAME_OF)};
#undef HW_NAME_OF

TEST_F(ScriptGroupsTest, TheFourGroupsHoldEveryScriptClassOnceByScriptId)
{
    struct Group
    {
        const std::vector<std::string>* names;
        int lowestId, highestId;
    };
    // Both bounds are inclusive, so group A needs 77 - 58 + 1 = 20 names; the sizes 20 + 19 + 19 +
    // 20 give the 78 expected below.
    const Group groups[] = {{&groupA, 58, 77}, {&groupB, 39, 57}, {&groupC, 20, 38}, {&groupD, 0, 19}};
    std::set<std::string> seen;
    for (const Group& g : groups)
    {
        EXPECT_EQ(static_cast<int>(g.names->size()), g.highestId - g.lowestId + 1);
        for (const std::string& name : *g.names)
        {
            const int id = ScriptRegistry::GetID(name);
            EXPECT_GE(id, g.lowestId) << name;
            EXPECT_LE(id, g.highestId) << name;
            // The set spans all four groups, so a name repeated within one list or across two
            // fails here.
            EXPECT_TRUE(seen.insert(name).second) << name;
        }
    }
    EXPECT_EQ(seen.size(), 78u);
}

TEST_F(ScriptGroupsTest, AClassWithoutTheVariableFailsEveryAction)
{
    Handle e = NewEntity();
    MovingBackground* background = AddScript<MovingBackground>(e);
    ASSERT_NE(background, nullptr);
    Undo().RecordDataAction<MovingBackground, Vec2>(e, "anything", Vec2(1, 2), false);
    EXPECT_TRUE(Undo().undoStack.empty());

    // An action built by hand for a name the class lacks fails cleanly.
    UMRDataAction<MovingBackground, Vec2>* action = Undo().NewDataAction<MovingBackground, Vec2>(e, "anything", {});
    EXPECT_FALSE(action->Execute());
    // This action was never put on the undo stack, so the test destroys it itself.
    UMRManager::Destroy(action);
}

TEST_F(ScriptGroupsTest, ADialogueCategoryComesBackWithItsSequence)
{
    Handle e = NewEntity();
    DialogueBehaviour* dialogue = AddScript<DialogueBehaviour>(e);
    dialogue->DialogueCat = 1;
    dialogue->DialogueSeq = 2;
    // The category is picked: recorded first, then changed; the sequence of the
    // new category is chosen next.
    Undo().RecordDataAction<DialogueBehaviour, int>(e, "DialogueCat", 1, false);
    dialogue->DialogueCat = 3;
    // Written without a record of its own: only the category's action can bring back sequence 2.
    dialogue->DialogueSeq = -1;
    Undo().RecordDataAction<DialogueBehaviour, int>(e, "DialogueSeq", -1, false);
    dialogue->DialogueSeq = 4;

    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(dialogue->DialogueCat, 3);
    EXPECT_EQ(dialogue->DialogueSeq, -1);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(dialogue->DialogueCat, 1);
    EXPECT_EQ(dialogue->DialogueSeq, 2);
    // Redoing the category restores -1, the sequence in place when it was undone; the 4 returns
    // only with the second redo.
    ASSERT_TRUE(Undo().Redo());
    EXPECT_EQ(dialogue->DialogueCat, 3);
    EXPECT_EQ(dialogue->DialogueSeq, -1);
    ASSERT_TRUE(Undo().Redo());
    EXPECT_EQ(dialogue->DialogueSeq, 4);

    // Other variables leave the sequence alone.
    Undo().RecordDataAction<DialogueBehaviour, bool>(e, "Delay", !dialogue->Delay, false);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(dialogue->DialogueCat, 3);
    EXPECT_EQ(dialogue->DialogueSeq, 4);
}
} // namespace
