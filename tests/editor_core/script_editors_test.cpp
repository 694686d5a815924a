// A script's inspector body in a headless ImGui context: its shown variables
// get their value editors, an edit is recorded with the undo manager and
// undone, and an int beyond what a float holds survives drawing and typing.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "Editor/Editor.h"
#include "Editor/EditorWidgets.h"
#include "Editor/Undo/UMRManager.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Engine/Scripts/World/FarmPatchBehaviour.h"
#include "tests/support/EngineTables.h"
#include "tests/support/ImGuiHeadless.h"

namespace
{
// Draws one script's inspector body in a window of its own and feeds it clicks and keys. The draw
// function set in SetUp runs with the frames, so a value changed directly in the script is seen by
// the widgets only after a Step.
class ScriptEditors : public ::testing::Test
{
protected:
    // The engine tables are loaded before the level and the script are created. The editor is then
    // given the level, edit mode and selection, and the undo stack is emptied, because these
    // singletons are shared between tests and the stack sizes checked later must start from 0.
    void SetUp() override
    {
        LoadEngineTables();
        level = Level::Create("ScriptEditorsTest");
        Scene* scene = level->AddScene("Main");
        entity = scene->CreateEntity();
        Entity* e = entity.Get<Entity>();
        e->scene = scene;
        e->name = "Patch";
        patch = dynamic_cast<FarmPatchBehaviour*>(
            e->AddComponent<ScriptComponent>()->AddScript(TypeName<FarmPatchBehaviour>()));
        ASSERT_NE(patch, nullptr);
        Editor& editor = Editor::Instance();
        editor.editedLevel = level;
        editor.mode |= Editor::EditModeBit;
        editor.selection = entity;
        widgets.ResetIds(&editor);
        UMRManager::Instance().Clear();
        wrapper = ScriptRegistry::GetWrapper(ScriptRegistry::GetID(TypeName<FarmPatchBehaviour>()));
        ASSERT_NE(wrapper, nullptr);
        ui.draw = [this] {
            ImGuiHeadless::Window("Inspector", [this] {
                widgets.BeginFrame();
                widgets.TakeWidgetId(); // the inspector's own fields come first
                wrapper->Edit(patch);
            });
        };
        // The window has to be drawn before FieldOf can look it up by name.
        ui.Step(2);
    }
    // The undo steps and the selection are dropped before the level is destroyed, so neither is
    // left referring to the entity or its script.
    void TearDown() override
    {
        UMRManager::Instance().Clear();
        Editor& editor = Editor::Instance();
        editor.selection = {};
        editor.editedLevel = nullptr;
        level->Destroy();
    }
    // The shown variables are drawn one row each, in the variable table's order.
    ImVec2 FieldOf(const std::string& variable) const
    {
        // Counts the shown variables ahead of the wanted one. For the third shown variable the row
        // is 2; with a field height of 19 and a spacing of 4, y is 2 * 23 + 9.5 = 55.5 below the
        // start. An unknown name would give the row after the last one.
        int row = 0;
        for (const auto& [name, info] : FarmPatchBehaviour::Variables())
        {
            if (!(info.flags & VariableFlags::Shown))
                continue;
            if (name == variable)
                break;
            ++row;
        }
        const ImGuiWindow* window = ImGui::FindWindowByName("Inspector");
        const float height = ImGui::GetFrameHeight();
        return ImVec2(window->DC.CursorStartPos.x + 40,
                      window->DC.CursorStartPos.y + float(row) * (height + ImGui::GetStyle().ItemSpacing.y) +
                          height * 0.5f);
    }
    // Replaces a field's content and confirms it with Enter. A number field needs the Ctrl+click
    // to turn into a text box; a text field takes a plain click.
    void TypeInto(ImVec2 at, const std::string& text, bool ctrl)
    {
        ui.Modifiers(ctrl);
        ui.Click(at);
        ui.Modifiers(false);
        ui.Key(ImGuiKey_A, true); // select what is there
        ui.Modifiers(true);
        ui.Step();
        ui.Key(ImGuiKey_A, false);
        ui.Modifiers(false);
        ui.Step();
        for (char c : text)
            ui.Type(std::string(1, c)); // a key a frame, as a person types
        ui.PressKey(ImGuiKey_Enter);
    }

    Level* level = nullptr;
    Handle entity;
    FarmPatchBehaviour* patch = nullptr;
    ScriptWrapper::Concept* wrapper = nullptr;
    EditorWidgets& widgets = EditorWidgets::Instance();
    ImGuiHeadless ui;
};

TEST_F(ScriptEditors, ALargeIntIsKeptByDrawingAndATypedOneIsRecordedAndUndone)
{
    // As a float this would round to 16777216, so a widget that went through float would change
    // the value just by drawing it.
    patch->unlockLevel = 16777217; // 2^24 + 1: no float holds it
    ui.Step(5);
    EXPECT_EQ(patch->unlockLevel, 16777217);
    UMRManager& undo = UMRManager::Instance();
    // Drawing alone must record nothing, or the step count after typing would be wrong.
    EXPECT_TRUE(undo.undoStack.empty());

    // 20000001 is odd and above 2^24, where floats are at least 2 apart, so typing is checked for
    // the same loss.
    TypeInto(FieldOf("unlockLevel"), "20000001", true);
    EXPECT_EQ(patch->unlockLevel, 20000001);
    ASSERT_EQ(undo.undoStack.size(), 1u) << "one stretch of typing is one step";
    EXPECT_EQ(undo.undoStack.back()->GetType(), "DataAction");
    EXPECT_TRUE(undo.Undo());
    EXPECT_EQ(patch->unlockLevel, 16777217);
    EXPECT_TRUE(undo.Redo());
    EXPECT_EQ(patch->unlockLevel, 20000001);
}

TEST_F(ScriptEditors, TypingIntoATextVariableIsOneUndoStep)
{
    // Set directly in the script, so it adds no undo step; the Step lets the field pick it up
    // before it is clicked.
    patch->patchType = "Onion";
    ui.Step();
    TypeInto(FieldOf("patchType"), "Carrot", false);
    EXPECT_EQ(patch->patchType, "Carrot");
    UMRManager& undo = UMRManager::Instance();
    // "Carrot" arrives as six keys in separate frames, yet one Undo must bring back "Onion" and
    // not "Carro".
    ASSERT_EQ(undo.undoStack.size(), 1u) << "the keys of one stretch of typing merge";
    EXPECT_TRUE(undo.Undo());
    EXPECT_EQ(patch->patchType, "Onion");
}
} // namespace
