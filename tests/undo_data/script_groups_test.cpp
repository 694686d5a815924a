#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "Editor/Undo/DataActionClasses.h"
#include "Editor/Undo/UMRDataAction.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Engine/Scripts/AllScripts.h"
#include "tests/undo_data/UndoDataFixture.h"

namespace
{
// A value of V that differs from `v`.
template <class V>
V Other(const V& v)
{
    if constexpr (std::is_same_v<V, bool>)
        return !v;
    else if constexpr (std::is_same_v<V, int>)
        return v + 17;
    else if constexpr (std::is_same_v<V, float>)
        return v + 1.5f;
    else if constexpr (std::is_same_v<V, std::string>)
        return v + "_edited";
    else
    {
        V o = v;
        o.x += 2.0f;
        return o;
    }
}

template <class V>
bool Same(const V& a, const V& b)
{
    if constexpr (std::is_same_v<V, std::string>)
        return a == b;
    else
        return std::memcmp(&a, &b, sizeof(V)) == 0;
}

struct Tally
{
    int classes = 0;
    int variables = 0;
};

class ScriptGroupsTest : public UndoDataFixture
{
protected:
    // One variable: change it, record, undo, redo.
    template <class T, class V>
    void RoundTrip(Handle entity, T& script, const std::string& name)
    {
        SCOPED_TRACE(TypeName<T>() + "::" + name);
        V* live = static_cast<V*>(script.GetVariable(name));
        ASSERT_NE(live, nullptr);
        const V before = *live;
        const V after = Other(before);
        *live = after;
        Undo().RecordDataAction<T, V>(entity, name, before, false);
        ASSERT_EQ(Undo().undoStack.size(), 1u);
        ASSERT_TRUE(Undo().Undo());
        EXPECT_TRUE(Same(*live, before));
        ASSERT_TRUE(Undo().Redo());
        EXPECT_TRUE(Same(*live, after));
        Undo().Clear();
    }

    // Every variable of class T that an editor can record, through the
    // instance of its registered value type.
    template <class T>
    void RoundTripClass(Tally& tally)
    {
        Handle entity = NewEntity();
        T* script = AddScript<T>(entity);
        ASSERT_NE(script, nullptr) << TypeName<T>();
        ++tally.classes;
        for (const auto& [name, info] : T::Variables())
        {
            ++tally.variables;
            switch (info.typeCode)
            {
            case TypeCode::Int:
            case TypeCode::Enum:
            case TypeCode::IntEditor:
                RoundTrip<T, int>(entity, *script, name);
                break;
            case TypeCode::Float:
                RoundTrip<T, float>(entity, *script, name);
                break;
            case TypeCode::Bool:
                RoundTrip<T, bool>(entity, *script, name);
                break;
            case TypeCode::Vector2:
                RoundTrip<T, Vec2>(entity, *script, name);
                break;
            case TypeCode::Vector3:
                RoundTrip<T, Vec3>(entity, *script, name);
                break;
            case TypeCode::Vector4:
                RoundTrip<T, Vec4>(entity, *script, name);
                break;
            case TypeCode::String:
            case TypeCode::AssetName:
                RoundTrip<T, std::string>(entity, *script, name);
                break;
            default:
                --tally.variables; // entity references have no data action
            }
        }
    }
};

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
            EXPECT_TRUE(seen.insert(name).second) << name;
        }
    }
    EXPECT_EQ(seen.size(), 78u);
}

// Each group's classes, every recordable variable: one test per group, so a
// failure names its group.
#define HW_ROUND_TRIP(T) RoundTripClass<T>(tally);

TEST_F(ScriptGroupsTest, GroupAVariablesUndoAndRedo)
{
    Tally tally;
    HW_DATA_SCRIPTS_A(HW_ROUND_TRIP)
    EXPECT_EQ(tally.classes, 20);
    EXPECT_EQ(tally.variables, 11); // CloudBehaviour, CookingRating, BtnPulse, FarmPatch, Bounding
}

TEST_F(ScriptGroupsTest, GroupBVariablesUndoAndRedo)
{
    Tally tally;
    HW_DATA_SCRIPTS_B(HW_ROUND_TRIP)
    EXPECT_EQ(tally.classes, 19);
    EXPECT_EQ(tally.variables, 22);
}

TEST_F(ScriptGroupsTest, GroupCVariablesUndoAndRedo)
{
    Tally tally;
    HW_DATA_SCRIPTS_C(HW_ROUND_TRIP)
    EXPECT_EQ(tally.classes, 19);
    EXPECT_EQ(tally.variables, 19);
}

TEST_F(ScriptGroupsTest, GroupDVariablesUndoAndRedo)
{
    Tally tally;
    HW_DATA_SCRIPTS_D(HW_ROUND_TRIP)
    EXPECT_EQ(tally.classes, 20);
    EXPECT_EQ(tally.variables, 40);
}
#undef HW_ROUND_TRIP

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
    dialogue->DialogueSeq = -1;
    Undo().RecordDataAction<DialogueBehaviour, int>(e, "DialogueSeq", -1, false);
    dialogue->DialogueSeq = 4;

    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(dialogue->DialogueCat, 3);
    EXPECT_EQ(dialogue->DialogueSeq, -1);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(dialogue->DialogueCat, 1);
    EXPECT_EQ(dialogue->DialogueSeq, 2);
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
