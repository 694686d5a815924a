// The widget layer and the property editors, drawn in a headless ImGui
// context with mouse and keys injected frame by frame; the undo records they
// make go to a recorder in place of the undo manager.
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <sstream>
#include <string>
#include <vector>

#include "Editor/Editor.h"
#include "Editor/EditorWidgets.h"
#include "tests/support/ImGuiHeadless.h"
#include "tests/support/TestEntity.h"

namespace
{
// A class whose edits the recorder below receives.
struct Probe
{
};

// What one recording call handed over. The old value is kept as text, so that floats, ints,
// vectors, bools and strings fit in one list.
struct Record
{
    std::string name;
    std::string before;
    bool merge;
};
// Global because the recording functions below are members of the undo manager and cannot reach a
// fixture. SetUp empties it, and so do the loops that check several values in one test.
std::vector<Record> g_records;

// Gives the plain stream form the tests compare with: 5.0f becomes "5", true becomes "1" and
// Vec3(1, 2, 3) becomes "1,2,3".
template <class V>
std::string Text(const V& v)
{
    std::ostringstream s;
    if constexpr (std::is_same_v<V, Vec3>)
        s << v.x << "," << v.y << "," << v.z;
    else
        s << v;
    return s.str();
}
} // namespace

// Full specializations for Probe, so edits made with that class land in g_records while other
// classes keep the real undo path. C++ wants them declared before the first use that would
// instantiate the general template, hence their place above the tests.
template <>
void UMRManager::RecordDataAction<Probe, float>(Handle, const std::string& name, const float& before, bool merge)
{
    g_records.push_back({name, Text(before), merge});
}
template <>
void UMRManager::RecordDataAction<Probe, std::int32_t>(Handle, const std::string& name, const std::int32_t& before,
                                                       bool merge)
{
    g_records.push_back({name, Text(before), merge});
}
template <>
void UMRManager::RecordDataAction<Probe, Vec3>(Handle, const std::string& name, const Vec3& before, bool merge)
{
    g_records.push_back({name, Text(before), merge});
}
template <>
void UMRManager::RecordDataAction<Probe, bool>(Handle, const std::string& name, const bool& before, bool merge)
{
    g_records.push_back({name, Text(before), merge});
}
template <>
void UMRManager::RecordDataAction<Probe, std::string>(Handle, const std::string& name, const std::string& before,
                                                      bool merge)
{
    g_records.push_back({name, before, merge});
}

namespace
{
// Draws widgets one frame at a time and keeps the centre of the last one in `where`, which the
// tests then click or drag.
class Widgets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_records.clear();
        Editor& editor = Editor::Instance();
        // The Edit calls in the tests name no entity although a record takes a handle, so a live
        // one is selected before anything is drawn.
        editor.selection = entity.handle;
        // The widget layer is shared, and ids remembered from an earlier test could make a first
        // edit here ask to merge.
        widgets.ResetIds(&editor);
    }
    void TearDown() override { Editor::Instance().selection = {}; }

    // One window per frame; `before` widgets come first (so the widget
    // under test gets their count as its id), then `body`.
    void Draw(int before, const std::function<void()>& body)
    {
        // The body is copied, because later steps draw it again after Draw has returned. What the
        // body itself refers to must live as long as the test keeps stepping.
        ui.draw = [this, before, body] {
            ImGuiHeadless::Window("Widgets", [&] {
                widgets.BeginFrame();
                // Uses up ids without drawing anything: with `before` at 3 the widget under test
                // gets id 3.
                for (int i = 0; i < before; ++i)
                    widgets.TakeWidgetId();
                body();
                where = ImGuiHeadless::LastItemCentre();
            });
        };
        ui.Step();
    }

    void TypeInto(ImVec2 at, const std::string& text)
    {
        ui.Modifiers(true);
        ui.Click(at); // Ctrl+click turns a drag into a text field
        // Ctrl has to be up again before the text arrives, because ImGui does not take characters
        // as input while it is held.
        ui.Modifiers(false);
        ui.Type(text);
        ui.PressKey(ImGuiKey_Enter);
    }

    ImGuiHeadless ui;
    EditorWidgets& widgets = EditorWidgets::Instance();
    TestEntity entity;
    ImVec2 where;
};

TEST_F(Widgets, DragFlagsPickSpeedAndBoundsByTheFirstFlagSet)
{
    struct Case
    {
        std::uint32_t flags;
        float speed, min, max;
    };
    // 0x4 wins over 0x8, and 0x8 over 0x10: 0x4 with 0x10 gives 0 to 1, not -1 to 1. The bits 0x2
    // and 0x200 change nothing. Equal bounds, as in 0 and 0, mean no limit to an ImGui drag.
    const Case cases[] = {
        {0x0, 1.0f, 0.0f, 0.0f},     {0x2, 1.0f, 0.0f, 0.0f},      {0x4, 0.01f, 0.0f, 1.0f},
        {0x4 | 0x8, 0.01f, 0, 1},    {0x4 | 0x10, 0.01f, 0, 1},    {0x8, 1.0f, 0.0f, 255.0f},
        {0x8 | 0x10, 1.0f, 0, 255},  {0x10, 0.01f, -1.0f, 1.0f},   {0x202, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        const EditorWidgets::DragRange r = EditorWidgets::RangeFromFlags(c.flags);
        EXPECT_FLOAT_EQ(r.speed, c.speed) << c.flags;
        EXPECT_FLOAT_EQ(r.min, c.min) << c.flags;
        EXPECT_FLOAT_EQ(r.max, c.max) << c.flags;
    }
}

TEST_F(Widgets, ADragRecordsTheValueFromBeforeItAndAsksToMergeFromTheSecondRecordOn)
{
    float speed = 5.0f;
    Draw(1, [&] { widgets.EditFloat<Probe>("Speed", &speed, 0); });
    ui.Drag(where, where + ImVec2(40, 0), 4);

    EXPECT_GT(speed, 5.0f);
    // Only a lower bound, since how many of the drag's frames change the value depends on ImGui's
    // drag threshold; two are enough to see a merge.
    ASSERT_GE(g_records.size(), 2u);
    EXPECT_FALSE(g_records[0].merge);
    for (size_t i = 0; i < g_records.size(); ++i)
    {
        EXPECT_EQ(g_records[i].name, "Speed");
        if (i > 0)
        {
            EXPECT_TRUE(g_records[i].merge) << i;
        }
    }
    EXPECT_EQ(g_records[0].before, "5");

    // Drawn again without input: nothing changes, nothing is recorded.
    const size_t made = g_records.size();
    const float after = speed;
    ui.Step(5);
    EXPECT_EQ(speed, after);
    EXPECT_EQ(g_records.size(), made);
}

// Id 0 is a widget like any other: its drag is one merged run too, not one
// undo step per frame.
TEST_F(Widgets, TheFirstWidgetOfAFrameMergesItsDragLikeAnyOther)
{
    float speed = 5.0f;
    // With no ids used up first, the widget has id 0, so 0 must not double as the mark for
    // "nothing recorded yet".
    Draw(0, [&] { widgets.EditFloat<Probe>("Speed", &speed, 0); });
    ui.Drag(where, where + ImVec2(40, 0), 4);
    ASSERT_GE(g_records.size(), 2u);
    EXPECT_FALSE(g_records[0].merge);
    for (size_t i = 1; i < g_records.size(); ++i)
        EXPECT_TRUE(g_records[i].merge) << i;
    EXPECT_EQ(g_records[0].before, "5");
}

TEST_F(Widgets, IntsBeyondWhatAFloatHoldsStayExactWhenDrawnAndWhenDragged)
{
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold; it would turn into
    // 16777216. INT32_MAX - 100 leaves the drag room to go up without overflowing.
    for (std::int32_t start : {16777217, 123456789, INT32_MAX - 100, INT32_MIN + 1})
    {
        g_records.clear();
        std::int32_t value = start;
        Draw(1, [&] { widgets.EditInt<Probe>("unlockLevel", &value, 0x2); });
        ui.Step(10);
        EXPECT_EQ(value, start) << "drawing alone changed it";
        EXPECT_TRUE(g_records.empty());

        ui.Drag(where, where + ImVec2(30, 0), 3);
        EXPECT_GT(value, start);
        // Near INT32_MAX floats lie 128 apart, so a trip through float would make the value jump
        // instead of counting up from where it was.
        EXPECT_LT(value - start, 100) << "moved by whole steps of 1 from the exact value";
        ASSERT_FALSE(g_records.empty());
        EXPECT_EQ(g_records[0].before, std::to_string(start));
    }
}

TEST_F(Widgets, TypedIntsAreCutTowardZeroAndKeptWhole)
{
    // -2.7 gives -2, where rounding down would give -3. 20000001 is odd and above 2^24, so as a
    // float it would come back as 20000000.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"2.7", 2}, {"-2.7", -2}, {"20000001", 20000001}, {"2147483647", INT32_MAX}};
    for (const auto& [typed, expected] : cases)
    {
        // 7 is none of the expected results, so an entry that was refused would show up as a
        // failure.
        std::int32_t value = 7;
        Draw(1, [&] { widgets.EditInt<Probe>("count", &value, 0); });
        TypeInto(where, typed);
        EXPECT_EQ(value, expected) << typed;
    }
}

TEST_F(Widgets, TypedValuesThatAreNotFiniteAreRefusedInFloatAndVectorFields)
{
    // 1e39 is beyond the largest float, about 3.4e38, and turns into infinity; the last two name
    // such values outright.
    for (const char* typed : {"1e39", "-1e39", "inf", "nan"})
    {
        g_records.clear();
        float speed = 5.0f;
        Draw(1, [&] { widgets.EditFloat<Probe>("Speed", &speed, 0); });
        TypeInto(where, typed);
        EXPECT_EQ(speed, 5.0f) << typed;

        Vec3 centre(1, 2, 3);
        ImVec2 first;
        Draw(1, [&] {
            widgets.EditVec3<Probe>("Center", &centre, 0);
            // The three number fields end up as one item, so a point just inside its top left
            // corner lies in the x field, while the centre would hit y.
            first = ImGui::GetItemRectMin() + ImVec2(10, 8);
        });
        TypeInto(first, typed);
        EXPECT_EQ(centre, Vec3(1, 2, 3)) << typed;
        EXPECT_TRUE(g_records.empty()) << typed;
    }
    // A finite value typed the same way is taken.
    float speed = 5.0f;
    Draw(1, [&] { widgets.EditFloat<Probe>("Speed", &speed, 0); });
    TypeInto(where, "1e38");
    EXPECT_EQ(speed, 1e38f);
}

TEST_F(Widgets, AVectorEditRecordsTheWholeVectorFromBefore)
{
    Vec3 centre(1, 2, 3);
    ImVec2 first;
    Draw(1, [&] {
        widgets.EditVec3<Probe>("Center", &centre, 0);
        first = ImGui::GetItemRectMin() + ImVec2(10, 8);
    });
    ui.Drag(first, first + ImVec2(20, 0), 2);
    EXPECT_NE(centre.x, 1.0f);
    EXPECT_EQ(centre.y, 2.0f);
    EXPECT_EQ(centre.z, 3.0f);
    ASSERT_FALSE(g_records.empty());
    // Only x was dragged, yet the record holds all three numbers, so undo can put the vector back
    // in one go.
    EXPECT_EQ(g_records[0].before, "1,2,3");
}

TEST_F(Widgets, EveryToggleIsARecordOfItsOwnAndLeavesTheTrackingIdsAlone)
{
    bool on = false;
    Draw(3, [&] { widgets.EditBool<Probe>("PlayOnce", &on, 0); });
    // Neither 5 nor 6 is the checkbox's own id, 3, so a toggle that touched the tracking would be
    // seen.
    widgets.lastRecordedId = 5;
    widgets.activeEditId = 6;
    // Three clicks take the value from false to true, to false and to true again, so the old
    // values recorded are 0, 1 and 0.
    ui.Click(where);
    ui.Click(where);
    ui.Click(where);
    EXPECT_TRUE(on);
    ASSERT_EQ(g_records.size(), 3u);
    EXPECT_EQ(g_records[0].before, "0");
    EXPECT_EQ(g_records[1].before, "1");
    for (const Record& r : g_records)
        EXPECT_FALSE(r.merge);
    EXPECT_EQ(widgets.lastRecordedId, 5);
    EXPECT_EQ(widgets.activeEditId, 6);
}

TEST_F(Widgets, TypingIntoATextFieldIsOneMergedEditHoldingTheTextFromBefore)
{
    std::string patch = "carrot";
    Draw(1, [&] { widgets.EditString<Probe>("patchType", &patch); });
    // The click lands to the right of the short text, which puts the caret at its end; the letters
    // are therefore appended.
    ui.Click(where);
    ui.Type("s");
    ui.Type("!");
    EXPECT_EQ(patch, "carrots!");
    ASSERT_EQ(g_records.size(), 2u);
    EXPECT_EQ(g_records[0].before, "carrot");
    EXPECT_FALSE(g_records[0].merge);
    // Each record holds the text just before its own change. Only the first stands alone, so the
    // run starts from "carrot".
    EXPECT_EQ(g_records[1].before, "carrots");
    EXPECT_TRUE(g_records[1].merge);
}

TEST_F(Widgets, ALongTextIsShownCutButNotShortenedByDrawing)
{
    std::string text(300, 'x');
    bool changed = false;
    // The widget call stands on the left of ||, so it is made in every frame. The other way round,
    // drawing would stop once `changed` is true.
    Draw(0, [&] { changed = widgets.InputText("Name", &text) || changed; });
    ui.Step(5);
    EXPECT_FALSE(changed);
    EXPECT_EQ(text.size(), 300u);
}

TEST_F(Widgets, EquallyLabelledWidgetsAreIndependentAndKeepTheirIdsFromFrameToFrame)
{
    float a = 0.0f, b = 0.0f;
    ImVec2 first, second;
    // Sets the draw function directly, because Draw keeps one position and this test needs two.
    ui.draw = [&] {
        ImGuiHeadless::Window("Widgets", [&] {
            widgets.BeginFrame();
            widgets.EditFloat<Probe>("Value", &a, 0);
            first = ImGuiHeadless::LastItemCentre();
            widgets.EditFloat<Probe>("Value", &b, 0);
            second = ImGuiHeadless::LastItemCentre();
        });
    };
    ui.Step();
    // The ids 0 and 1 were handed out. BeginFrame starts the count again in each frame, which is
    // what keeps an id stable during a drag.
    EXPECT_EQ(widgets.widgetCounter, 2);
    ui.Drag(second, second + ImVec2(25, 0), 5);
    EXPECT_EQ(a, 0.0f);
    EXPECT_GT(b, 0.0f) << "a drag lasting several frames needs the same id in each";
}

// The combo's items as the lists keep them: every name followed by a NUL.
std::string Items(const std::vector<std::string>& names)
{
    std::string s;
    for (const std::string& n : names)
        s += n + '\0';
    // ImGui stops at an empty entry, so the list needs a second NUL at its end; the one that
    // closes the std::string serves as that.
    return s;
}

// The centre of entry i of the open combo popup.
ImVec2 PopupEntry(int i)
{
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGuiWindow* popup = g.OpenPopupStack.empty() ? nullptr : g.OpenPopupStack.back().Window;
    // Without an open popup the point lies off the display, so the click hits nothing.
    if (!popup)
        return ImVec2(-1, -1);
    // Rows are one text line plus the item spacing apart. With ImGui's defaults of 13 and 4 that
    // is 17, so entry 2 has its centre 34 + 6.5 = 40.5 pixels below the start.
    const float row = ImGui::GetFontSize() + g.Style.ItemSpacing.y;
    return ImVec2(popup->DC.CursorStartPos.x + 10, popup->DC.CursorStartPos.y + row * i + ImGui::GetFontSize() * 0.5f);
}

TEST_F(Widgets, AComboAcceptsOnlyAnotherValidPick)
{
    const std::vector<std::string> names = {"Directional", "Point", "Spot", "None"};
    const std::string items = Items(names);
    int index = -1;
    std::string chosen = "untouched";
    bool picked = false;
    Draw(0, [&] { picked = widgets.Combo("Light Type", items, names, index, chosen) || picked; });
    ui.Step(2);
    EXPECT_FALSE(picked);
    EXPECT_EQ(index, -1);

    ui.Click(where);
    ui.Step(); // the popup is placed in the frame after it opens
    ui.Click(PopupEntry(2));
    EXPECT_TRUE(picked);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(chosen, "Spot");

    // `picked` only gathers true results, so it has to be cleared before the second pick can be
    // judged.
    picked = false;
    chosen = "untouched";
    ui.Click(where);
    ui.Step();
    ui.Click(PopupEntry(2));
    EXPECT_FALSE(picked) << "the entry already current";
    EXPECT_EQ(chosen, "untouched");
}

TEST_F(Widgets, AnEmptyListLeavesNoItemAndNeverPicks)
{
    const std::vector<std::string> none;
    // An index left over from a longer list: drawing with no names has to turn it into -1.
    int index = 3;
    std::string chosen;
    bool picked = false;
    Draw(0, [&] { picked = widgets.Combo("Model", std::string(), none, index, chosen) || picked; });
    ui.Click(where);
    // Clicks where the first entry of an open popup could be, to show that nothing there can be
    // picked.
    ui.Click(where + ImVec2(0, 30));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(picked);
}
} // namespace
