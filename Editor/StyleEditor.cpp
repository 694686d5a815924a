/*
 * Edits ImGui's current style in place, so changes show at once but reach the style file only
 * through the save button. The preset controls live in StyleEditorControls rather than in the
 * window. Button presses are held in apply and invert until every control has been drawn, so the
 * actions use this frame's slider values.
 */
#include "Editor/StyleEditor.h"

#include <imgui.h>

#include "Editor/EditorWidgets.h"
#include "Editor/StyleFile.h"
#include "Editor/StylePresets.h"

namespace
{
const EditorWindowType<StyleEditor> styleEditorType(Editor::StyleEditorSlot);
} // namespace

void StyleEditor::Draw()
{
    ImGuiStyle& style = ImGui::GetStyle();
    StyleControls& controls = StyleEditorControls();

    if (ImGui::Button("Save Style"))
        SaveEditorStyle(style);
    ImGui::PushItemWidth(ImGui::GetWindowWidth() * 0.55f);

    if (ImGui::TreeNode("Preset styles"))
    {
        const bool apply = ImGui::Button("Set Current Style To: ");
        ImGui::SameLine();
        ImGui::PushItemWidth(135);
        ImGui::Combo("###StyleEnumCombo", &controls.presetIndex, StylePresetComboItems(), StylePresetCount);
        ImGui::PopItemWidth();
        if (ImGui::IsItemHovered())
        {
            // A preset without a tooltip returns null, and then nothing is shown.
            if (const char* tooltip = StylePresetTooltip(controls.presetIndex))
                ImGui::SetTooltip("%s", tooltip);
        }
        ImGui::SameLine();
        ImGui::PushItemWidth(50);
        // Copied beforehand because DragFloat writes straight into the control, while KeepFinite
        // is also given the earlier value.
        const float hueShift = controls.hueShift;
        ImGui::DragFloat("HueShift##styleShiftHue", &controls.hueShift, 0.005f, 0.0f, 1.0f, "%.2f");
        EditorWidgets::KeepFinite(&controls.hueShift, &hueShift, 1);
        ImGui::PopItemWidth();
        if (controls.hueShift != 0.0f)
        {
            ImGui::SameLine();
            if (ImGui::SmallButton("reset##styleReset"))
                controls.hueShift = 0.0f;
        }
        const bool invert = ImGui::Button("Invert Colors:##styleInvertColors");
        ImGui::SameLine();
        ImGui::PushItemWidth(50);
        const float threshold = controls.saturationThreshold;
        ImGui::DragFloat("Saturation Threshold##styleLumThres", &controls.saturationThreshold, 0.005f, 0.0f, 0.5f,
                         "%.2f");
        EditorWidgets::KeepFinite(&controls.saturationThreshold, &threshold, 1);
        ImGui::PopItemWidth();

        if (invert)
            ShiftStyleColours(style, controls.saturationThreshold, 0.0f);
        if (apply)
        {
            // The preset goes in first so that the hue shift works on its colours and not on those
            // being replaced.
            ApplyStylePreset(style);
            if (controls.hueShift != 0.0f)
                ShiftStyleColours(style, 0.0f, controls.hueShift);
            if (owner)
                owner->ResizeTopBar();
        }
        ImGui::TreePop();
    }

    // Dear ImGui's own body edits the current style; its reference buttons
    // keep a copy of their own.
    ImGui::ShowStyleEditor(nullptr);
    // Matches the push made before the tree node, so it must run whether or not that node is open.
    ImGui::PopItemWidth();
}
