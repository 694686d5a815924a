#pragma once
// The Style Editor's built-in styles and colour tools.
//
//     ApplyStylePreset(ImGui::GetStyle(), 5);              // "DarkOpaque"
//     ShiftStyleColours(ImGui::GetStyle(), 0.1f, 0.0f);    // invert the greys
//
// What must stay true:
// - A preset always starts again from Dear ImGui's default style, so earlier
//   shifts and inversions never add up across presets.
// - Preset colours are set by name (see StyleFile.h); the colours only the
//   installed Dear ImGui has (tabs, tables, navigation) keep its defaults,
//   except the tab colours, which follow the preset's header colours so a
//   light preset gets light tabs.
// - Alpha is never touched by a shift or an inversion.
#include <array>
#include <imgui.h>

inline constexpr int StylePresetCount = 14;

// The presets' names in combo order, and the same names each followed by a
// NUL for ImGui::Combo.
const std::array<const char*, StylePresetCount>& StylePresetNames();
const char* StylePresetComboItems();
// The combo's tooltip for a preset, or null when it has none.
const char* StylePresetTooltip(int index);

// The Style Editor's controls, one copy for the program.
struct StyleControls
{
    int presetIndex = 1; // "Gray"
    float hueShift = 0.0f;
    float saturationThreshold = 0.1f;
};
StyleControls& StyleEditorControls();

// Shifts the hue of every colour of the style by hueShift (wrapping into 0..1)
// and inverts the value of those whose saturation is at most threshold. With
// threshold 1 or more and no shift nothing changes.
void ShiftStyleColours(ImGuiStyle& style, float threshold, float hueShift);
// Colour b laid over colour a.
ImVec4 BlendStyleColour(const ImVec4& a, const ImVec4& b);
// Replaces the style by preset index (0..13; any other index changes nothing),
// or by the one the program-wide controls name.
void ApplyStylePreset(ImGuiStyle& style, int index);
void ApplyStylePreset(ImGuiStyle& style);
