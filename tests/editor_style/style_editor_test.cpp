/*
 * Draws the Style Editor in a headless Dear ImGui and works it with a simulated mouse. A test
 * finds a button with Find(), clicks it, and compares the live style with one built by calling the
 * preset and colour functions directly. Styles are compared as their file text, so only fields
 * that the style file holds count, at its three decimals. The editor's controls are shared, so the
 * fixture saves them first and restores them afterwards.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <string>

#include "Editor/Editor.h"
#include "Editor/StyleEditor.h"
#include "Editor/StyleFile.h"
#include "Editor/StylePresets.h"
#include "tests/support/ImGuiHeadless.h"
#include "tests/support/TempFolder.h"

namespace
{

// The Style Editor drawn into a full-display window, with "Preset styles"
// open, next to a "TopBar" window for the preset's resize to place.
class StyleEditorWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controls = StyleEditorControls();
        window = Editor::Instance().Window<StyleEditor>(Editor::StyleEditorSlot);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(window, nullptr);
        Plain();
    }
    void TearDown() override { StyleEditorControls() = controls; }

    void Plain()
    {
        ui.draw = [this] {
            ImGui::SetNextWindowPos(ImVec2(900, 600));
            ImGui::SetNextWindowSize(ImVec2(300, 60));
            ImGui::Begin("TopBar", nullptr, ImGuiWindowFlags_NoSavedSettings);
            ImGui::End();
            ImGuiHeadless::Window("Style", [this] {
                // Forces the section open on every frame. It has to run inside the window, since
                // both the storage and the ID belong to the current one.
                ImGui::GetStateStorage()->SetInt(ImGui::GetID("Preset styles"), 1);
                window->Draw();
            });
        };
        ui.Step(2);
    }

    // Where the item of that label is, found by moving the mouse down a column
    // until Dear ImGui reports it hovered.
    ImVec2 Find(const char* label, bool inPresets, float x)
    {
        ImGuiID id = 0;
        // The old draw function is copied into the capture; calling ui.draw from in here would
        // call this lambda again without end.
        ui.draw = [this, &id, label, inPresets, draw = ui.draw] {
            draw();
            // A second Begin with the same name appends to that window, so GetID starts from the
            // same seed. The pushed ID repeats what the open section adds for its own items.
            ImGui::Begin("Style");
            if (inPresets)
                ImGui::PushID("Preset styles");
            id = ImGui::GetID(label);
            if (inPresets)
                ImGui::PopID();
            ImGui::End();
        };
        ImVec2 found(-1, -1);
        // Tries every second pixel row from 20 to 198 and stops at the first hit. If there is none
        // the result stays (-1, -1), which callers test for.
        for (float y = 20; y < 200 && found.x < 0; y += 2)
        {
            ui.MoveMouse(ImVec2(x, y));
            ui.Step();
            if (ImGui::GetCurrentContext()->HoveredId == id)
                found = ImVec2(x, y);
        }
        // The probing lambda refers to the local id, so it must be replaced before this function
        // returns.
        Plain();
        return found;
    }

    ImGuiHeadless ui;
    StyleEditor* window = nullptr;
    StyleControls controls;
};

} // namespace

TEST_F(StyleEditorWindow, IsTheEditorsStyleWindowClosedAtFirst)
{
    EXPECT_EQ(window->title, "Style Editor");
    EXPECT_FALSE(window->open);
    EXPECT_EQ(window->owner, &Editor::Instance());
}

TEST_F(StyleEditorWindow, SetCurrentStyleAppliesTheChosenPresetThenTheHueShift)
{
    const ImVec2 set = Find("Set Current Style To: ", true, 40);
    ASSERT_GE(set.x, 0);

    // Choosing alone changes nothing; the button applies.
    StyleEditorControls().presetIndex = 5;
    ui.Step();
    EXPECT_NE(EditorStyleText(ImGui::GetStyle()), EditorStyleText([] {
                  ImGuiStyle s;
                  ApplyStylePreset(s, 5);
                  return s;
              }()));
    ui.Click(set);
    ImGuiStyle expected;
    ApplyStylePreset(expected, 5);
    EXPECT_EQ(EditorStyleText(ImGui::GetStyle()), EditorStyleText(expected));
    // The top bar sits under the main menu bar, display-wide.
    ImGuiWindow* bar = ImGui::FindWindowByName("TopBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->Pos.y, 2 * expected.FramePadding.y + ImGui::GetFontSize());
    EXPECT_FLOAT_EQ(bar->SizeFull.x, ImGuiHeadless::kWidth);

    // With a hue shift the preset's greys are inverted as well (threshold 0).
    StyleEditorControls().presetIndex = 3;
    StyleEditorControls().hueShift = 0.25f;
    // Looked up again, because the first preset may have changed paddings and so moved the button.
    const ImVec2 again = Find("Set Current Style To: ", true, 40);
    ui.Click(again);
    // Applied on top of preset 5, just as in the live style, so anything preset 3 leaves alone
    // matches too.
    ApplyStylePreset(expected, 3);
    ShiftStyleColours(expected, 0.0f, 0.25f);
    EXPECT_EQ(EditorStyleText(ImGui::GetStyle()), EditorStyleText(expected));
}

TEST_F(StyleEditorWindow, InvertColorsUsesTheSaturationThreshold)
{
    ImGui::GetStyle() = ImGuiStyle();
    StyleEditorControls().saturationThreshold = 0.3f;
    const ImVec2 invert = Find("Invert Colors:##styleInvertColors", true, 40);
    ASSERT_GE(invert.x, 0);
    // Copied before the click, so the same shift can be applied to the same starting colours.
    ImGuiStyle expected = ImGui::GetStyle();
    ui.Click(invert);
    ShiftStyleColours(expected, 0.3f, 0.0f);
    EXPECT_EQ(EditorStyleText(ImGui::GetStyle()), EditorStyleText(expected));
}

TEST_F(StyleEditorWindow, SaveStyleWritesTheStyleFile)
{
    TempFolder folder("styleeditor", TempFolder::Enter);
    // The folder is made here because saving does not create it.
    std::filesystem::create_directories("Data/EditorData");
    const ImVec2 save = Find("Save Style", false, 20);
    ASSERT_GE(save.x, 0);
    ui.Click(save);
    EXPECT_EQ(ReadFile("Data/EditorData/EditorStyle.style"), EditorStyleText(ImGui::GetStyle()));
}
