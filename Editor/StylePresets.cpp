/*
 * Turns a preset number into a complete Dear ImGui style and supplies the names and tooltips that
 * go with the numbers. ApplyStylePreset resets the style, sets sizes and roundings, copies a
 * colour table by colour name, then inverts the greys for the numbers from 10 up; each step writes
 * over the one before, so their order matters. The name list, the tooltip switch and the base
 * table in ApplyStylePreset are tied together only by index, so a preset that moves must move in
 * all of them. The chosen index lives in one shared StyleControls object, which the one-argument
 * ApplyStylePreset reads.
 */
#include "Editor/StylePresets.h"

#include <string>

#include "Editor/StyleFile.h"

namespace
{

using PresetColours = std::array<ImVec4, 43>;

// Colours of presets 1 to 9 in the style file's colour order (StyleFileColours).
// Preset 4 is preset 3 made opaque (SetColours); Gray's TitleBg and
// TitleBgActive are replaced by blends when applied.
const PresetColours kPresetColours[8] = {
    // 1 "Gray"
    {{
        {0.9f, 0.9f, 0.92f, 1.0f},       // Text
        {0.493f, 0.493f, 0.513f, 1.0f},  // TextDisabled
        {0.16f, 0.16f, 0.18f, 0.7f},     // WindowBg
        {0.16f, 0.16f, 0.18f, 0.0f},     // ChildWindowBg
        {0.194f, 0.194f, 0.213f, 0.96f}, // PopupBg
        {0.419f, 0.419f, 0.439f, 0.5f},  // Border
        {0.0f, 0.0f, 0.0f, 0.0f},        // BorderShadow
        {0.26f, 0.26f, 0.3f, 0.8f},      // FrameBg
        {0.44f, 0.46f, 0.8f, 0.4f},      // FrameBgHovered
        {0.44f, 0.46f, 0.8f, 0.67f},     // FrameBgActive
        {0.244f, 0.244f, 0.262f, 1.0f},  // TitleBg
        {0.244f, 0.244f, 0.262f, 0.6f},  // TitleBgCollapsed
        {0.332f, 0.341f, 0.504f, 1.0f},  // TitleBgActive
        {0.21f, 0.21f, 0.229f, 1.0f},    // MenuBarBg
        {0.185f, 0.185f, 0.205f, 0.6f},  // ScrollbarBg
        {0.419f, 0.419f, 0.439f, 0.8f},  // ScrollbarGrab
        {0.491f, 0.491f, 0.511f, 0.8f},  // ScrollbarGrabHovered
        {0.563f, 0.563f, 0.583f, 1.0f},  // ScrollbarGrabActive
        {0.194f, 0.194f, 0.213f, 0.99f}, // ComboBg
        {0.44f, 0.46f, 0.8f, 1.0f},      // CheckMark
        {0.44f, 0.46f, 0.8f, 0.78f},     // SliderGrab
        {0.524f, 0.541f, 0.83f, 1.0f},   // SliderGrabActive
        {0.44f, 0.46f, 0.8f, 0.4f},      // Button
        {0.44f, 0.46f, 0.8f, 1.0f},      // ButtonHovered
        {0.552f, 0.568f, 0.84f, 1.0f},   // ButtonActive
        {0.44f, 0.46f, 0.8f, 0.31f},     // Header
        {0.44f, 0.46f, 0.8f, 0.8f},      // HeaderHovered
        {0.44f, 0.46f, 0.8f, 1.0f},      // HeaderActive
        {0.456f, 0.456f, 0.476f, 1.0f},  // Separator
        {0.44f, 0.46f, 0.8f, 0.78f},     // SeparatorHovered
        {0.44f, 0.46f, 0.8f, 1.0f},      // SeparatorActive
        {0.44f, 0.46f, 0.8f, 0.25f},     // ResizeGrip
        {0.44f, 0.46f, 0.8f, 0.67f},     // ResizeGripHovered
        {0.44f, 0.46f, 0.8f, 0.95f},     // ResizeGripActive
        {0.53f, 0.53f, 0.55f, 0.5f},     // CloseButton
        {0.678f, 0.678f, 0.698f, 0.6f},  // CloseButtonHovered
        {0.789f, 0.789f, 0.809f, 1.0f},  // CloseButtonActive
        {0.641f, 0.641f, 0.661f, 1.0f},  // PlotLines
        {1.0f, 0.6f, 0.0f, 1.0f},        // PlotLinesHovered
        {0.9f, 0.7f, 0.0f, 1.0f},        // PlotHistogram
        {1.0f, 0.6f, 0.0f, 1.0f},        // PlotHistogramHovered
        {0.44f, 0.46f, 0.8f, 0.35f},     // TextSelectedBg
        {0.8f, 0.8f, 0.8f, 0.35f},       // ModalWindowDarkening
    }},
    // 2 "Light"
    {{
        {0.05f, 0.05f, 0.07f, 1.0f},     // Text
        {0.518f, 0.518f, 0.532f, 1.0f},  // TextDisabled
        {0.9f, 0.9f, 0.91f, 1.0f},       // WindowBg
        {0.9f, 0.9f, 0.91f, 0.0f},       // ChildWindowBg
        {0.864f, 0.864f, 0.874f, 0.96f}, // PopupBg
        {0.603f, 0.603f, 0.616f, 0.5f},  // Border
        {0.0f, 0.0f, 0.0f, 0.0f},        // BorderShadow
        {1.0f, 1.0f, 1.0f, 1.0f},        // FrameBg
        {0.28f, 0.5f, 0.86f, 0.4f},      // FrameBgHovered
        {0.28f, 0.5f, 0.86f, 0.67f},     // FrameBgActive
        {0.81f, 0.81f, 0.819f, 1.0f},    // TitleBg
        {0.81f, 0.81f, 0.819f, 0.6f},    // TitleBgCollapsed
        {0.572f, 0.671f, 0.837f, 1.0f},  // TitleBgActive
        {0.846f, 0.846f, 0.855f, 1.0f},  // MenuBarBg
        {0.873f, 0.873f, 0.883f, 0.6f},  // ScrollbarBg
        {0.603f, 0.603f, 0.616f, 0.8f},  // ScrollbarGrab
        {0.52f, 0.52f, 0.534f, 0.8f},    // ScrollbarGrabHovered
        {0.437f, 0.437f, 0.452f, 1.0f},  // ScrollbarGrabActive
        {0.864f, 0.864f, 0.874f, 0.99f}, // ComboBg
        {0.28f, 0.5f, 0.86f, 1.0f},      // CheckMark
        {0.28f, 0.5f, 0.86f, 0.78f},     // SliderGrab
        {0.238f, 0.425f, 0.731f, 1.0f},  // SliderGrabActive
        {0.28f, 0.5f, 0.86f, 0.4f},      // Button
        {0.28f, 0.5f, 0.86f, 1.0f},      // ButtonHovered
        {0.224f, 0.4f, 0.688f, 1.0f},    // ButtonActive
        {0.28f, 0.5f, 0.86f, 0.31f},     // Header
        {0.28f, 0.5f, 0.86f, 0.8f},      // HeaderHovered
        {0.28f, 0.5f, 0.86f, 1.0f},      // HeaderActive
        {0.56f, 0.56f, 0.574f, 1.0f},    // Separator
        {0.28f, 0.5f, 0.86f, 0.78f},     // SeparatorHovered
        {0.28f, 0.5f, 0.86f, 1.0f},      // SeparatorActive
        {0.28f, 0.5f, 0.86f, 0.25f},     // ResizeGrip
        {0.28f, 0.5f, 0.86f, 0.67f},     // ResizeGripHovered
        {0.28f, 0.5f, 0.86f, 0.95f},     // ResizeGripActive
        {0.475f, 0.475f, 0.49f, 0.5f},   // CloseButton
        {0.305f, 0.305f, 0.322f, 0.6f},  // CloseButtonHovered
        {0.178f, 0.178f, 0.196f, 1.0f},  // CloseButtonActive
        {0.348f, 0.348f, 0.364f, 1.0f},  // PlotLines
        {1.0f, 0.6f, 0.0f, 1.0f},        // PlotLinesHovered
        {0.9f, 0.7f, 0.0f, 1.0f},        // PlotHistogram
        {1.0f, 0.6f, 0.0f, 1.0f},        // PlotHistogramHovered
        {0.28f, 0.5f, 0.86f, 0.35f},     // TextSelectedBg
        {0.2f, 0.2f, 0.2f, 0.35f},       // ModalWindowDarkening
    }},
    // 3 "LightBlue"
    {{
        {0.0f, 0.0f, 0.0f, 1.0f},        // Text
        {0.517f, 0.517f, 0.517f, 1.0f},  // TextDisabled
        {0.94f, 0.94f, 0.94f, 0.7f},     // WindowBg
        {0.0f, 0.0f, 0.0f, 0.0f},        // ChildWindowBg
        {1.0f, 1.0f, 1.0f, 0.94f},       // PopupBg
        {0.611f, 0.611f, 0.611f, 0.5f},  // Border
        {0.0f, 0.0f, 0.0f, 0.0f},        // BorderShadow
        {1.0f, 1.0f, 1.0f, 0.94f},       // FrameBg
        {0.26f, 0.59f, 0.98f, 0.4f},     // FrameBgHovered
        {0.26f, 0.59f, 0.98f, 0.67f},    // FrameBgActive
        {0.846f, 0.846f, 0.846f, 1.0f},  // TitleBg
        {0.846f, 0.846f, 0.846f, 0.6f},  // TitleBgCollapsed
        {0.582f, 0.731f, 0.906f, 1.0f},  // TitleBgActive
        {0.884f, 0.884f, 0.884f, 1.0f},  // MenuBarBg
        {0.912f, 0.912f, 0.912f, 0.6f},  // ScrollbarBg
        {0.611f, 0.611f, 0.611f, 0.8f},  // ScrollbarGrab
        {0.519f, 0.519f, 0.519f, 0.8f},  // ScrollbarGrabHovered
        {0.428f, 0.428f, 0.428f, 1.0f},  // ScrollbarGrabActive
        {0.902f, 0.902f, 0.902f, 0.99f}, // ComboBg
        {0.26f, 0.59f, 0.98f, 1.0f},     // CheckMark
        {0.26f, 0.59f, 0.98f, 0.78f},    // SliderGrab
        {0.26f, 0.59f, 0.98f, 0.92f},    // SliderGrabActive
        {0.26f, 0.59f, 0.98f, 0.4f},     // Button
        {0.26f, 0.59f, 0.98f, 1.0f},     // ButtonHovered
        {0.26f, 0.59f, 0.98f, 0.88f},    // ButtonActive
        {0.26f, 0.59f, 0.98f, 0.31f},    // Header
        {0.26f, 0.59f, 0.98f, 0.8f},     // HeaderHovered
        {0.26f, 0.59f, 0.98f, 1.0f},     // HeaderActive
        {0.564f, 0.564f, 0.564f, 1.0f},  // Separator
        {0.26f, 0.59f, 0.98f, 0.78f},    // SeparatorHovered
        {0.26f, 0.59f, 0.98f, 1.0f},     // SeparatorActive
        {1.0f, 1.0f, 1.0f, 0.0f},        // ResizeGrip
        {0.26f, 0.59f, 0.98f, 0.67f},    // ResizeGripHovered
        {0.26f, 0.59f, 0.98f, 0.95f},    // ResizeGripActive
        {0.47f, 0.47f, 0.47f, 0.5f},     // CloseButton
        {0.282f, 0.282f, 0.282f, 0.6f},  // CloseButtonHovered
        {0.141f, 0.141f, 0.141f, 1.0f},  // CloseButtonActive
        {0.329f, 0.329f, 0.329f, 1.0f},  // PlotLines
        {1.0f, 0.6f, 0.0f, 1.0f},        // PlotLinesHovered
        {0.9f, 0.7f, 0.0f, 1.0f},        // PlotHistogram
        {1.0f, 0.6f, 0.0f, 1.0f},        // PlotHistogramHovered
        {0.26f, 0.59f, 0.98f, 0.35f},    // TextSelectedBg
        {0.2f, 0.2f, 0.2f, 0.35f},       // ModalWindowDarkening
    }},
    // 5 "DarkOpaque"
    {{
        {0.73f, 0.73f, 0.73f, 1.0f},    // Text
        {0.73f, 0.73f, 0.73f, 0.39f},   // TextDisabled
        {0.18f, 0.18f, 0.18f, 1.0f},    // WindowBg
        {0.18f, 0.18f, 0.18f, 0.0f},    // ChildWindowBg
        {0.213f, 0.213f, 0.213f, 1.0f}, // PopupBg
        {0.372f, 0.372f, 0.372f, 1.0f}, // Border
        {0.0f, 0.0f, 0.0f, 0.0f},       // BorderShadow
        {0.27f, 0.27f, 0.27f, 1.0f},    // FrameBg
        {0.36f, 0.36f, 0.36f, 1.0f},    // FrameBgHovered
        {0.42f, 0.42f, 0.42f, 1.0f},    // FrameBgActive
        {0.262f, 0.262f, 0.262f, 1.0f}, // TitleBg
        {0.262f, 0.262f, 0.262f, 1.0f}, // TitleBgCollapsed
        {0.347f, 0.347f, 0.347f, 1.0f}, // TitleBgActive
        {0.229f, 0.229f, 0.229f, 1.0f}, // MenuBarBg
        {0.205f, 0.205f, 0.205f, 1.0f}, // ScrollbarBg
        {0.372f, 0.372f, 0.372f, 1.0f}, // ScrollbarGrab
        {0.426f, 0.426f, 0.426f, 1.0f}, // ScrollbarGrabHovered
        {0.48f, 0.48f, 0.48f, 1.0f},    // ScrollbarGrabActive
        {0.213f, 0.213f, 0.213f, 1.0f}, // ComboBg
        {0.45f, 0.45f, 0.45f, 1.0f},    // CheckMark
        {0.45f, 0.45f, 0.45f, 1.0f},    // SliderGrab
        {0.532f, 0.532f, 0.532f, 1.0f}, // SliderGrabActive
        {0.33f, 0.33f, 0.33f, 1.0f},    // Button
        {0.45f, 0.45f, 0.45f, 1.0f},    // ButtonHovered
        {0.56f, 0.56f, 0.56f, 1.0f},    // ButtonActive
        {0.3f, 0.3f, 0.3f, 1.0f},       // Header
        {0.45f, 0.45f, 0.45f, 1.0f},    // HeaderHovered
        {0.45f, 0.45f, 0.45f, 1.0f},    // HeaderActive
        {0.4f, 0.4f, 0.4f, 1.0f},       // Separator
        {0.45f, 0.45f, 0.45f, 1.0f},    // SeparatorHovered
        {0.45f, 0.45f, 0.45f, 1.0f},    // SeparatorActive
        {0.45f, 0.45f, 0.45f, 0.25f},   // ResizeGrip
        {0.45f, 0.45f, 0.45f, 1.0f},    // ResizeGripHovered
        {0.45f, 0.45f, 0.45f, 1.0f},    // ResizeGripActive
        {0.455f, 0.455f, 0.455f, 1.0f}, // CloseButton
        {0.565f, 0.565f, 0.565f, 1.0f}, // CloseButtonHovered
        {0.647f, 0.647f, 0.647f, 1.0f}, // CloseButtonActive
        {0.537f, 0.537f, 0.537f, 1.0f}, // PlotLines
        {0.95f, 0.95f, 0.95f, 1.0f},    // PlotLinesHovered
        {0.7f, 0.7f, 0.7f, 1.0f},       // PlotHistogram
        {0.95f, 0.95f, 0.95f, 1.0f},    // PlotHistogramHovered
        {0.45f, 0.45f, 0.45f, 0.35f},   // TextSelectedBg
        {0.8f, 0.8f, 0.8f, 0.35f},      // ModalWindowDarkening
    }},
    // 6 "Soft"
    {{
        {0.16f, 0.15f, 0.13f, 1.0f},     // Text
        {0.584f, 0.568f, 0.532f, 1.0f},  // TextDisabled
        {0.93f, 0.91f, 0.86f, 1.0f},     // WindowBg
        {0.93f, 0.91f, 0.86f, 0.0f},     // ChildWindowBg
        {0.893f, 0.874f, 0.826f, 0.96f}, // PopupBg
        {0.661f, 0.644f, 0.605f, 0.5f},  // Border
        {0.0f, 0.0f, 0.0f, 0.0f},        // BorderShadow
        {0.98f, 0.97f, 0.94f, 1.0f},     // FrameBg
        {0.3f, 0.58f, 0.62f, 0.4f},      // FrameBgHovered
        {0.3f, 0.58f, 0.62f, 0.67f},     // FrameBgActive
        {0.837f, 0.819f, 0.774f, 1.0f},  // TitleBg
        {0.837f, 0.819f, 0.774f, 0.6f},  // TitleBgCollapsed
        {0.595f, 0.711f, 0.705f, 1.0f},  // TitleBgActive
        {0.874f, 0.855f, 0.808f, 1.0f},  // MenuBarBg
        {0.902f, 0.883f, 0.834f, 0.6f},  // ScrollbarBg
        {0.661f, 0.644f, 0.605f, 0.8f},  // ScrollbarGrab
        {0.585f, 0.57f, 0.533f, 0.8f},   // ScrollbarGrabHovered
        {0.51f, 0.496f, 0.462f, 1.0f},   // ScrollbarGrabActive
        {0.893f, 0.874f, 0.826f, 0.99f}, // ComboBg
        {0.3f, 0.58f, 0.62f, 1.0f},      // CheckMark
        {0.3f, 0.58f, 0.62f, 0.78f},     // SliderGrab
        {0.255f, 0.493f, 0.527f, 1.0f},  // SliderGrabActive
        {0.3f, 0.58f, 0.62f, 0.4f},      // Button
        {0.3f, 0.58f, 0.62f, 1.0f},      // ButtonHovered
        {0.24f, 0.464f, 0.496f, 1.0f},   // ButtonActive
        {0.3f, 0.58f, 0.62f, 0.31f},     // Header
        {0.3f, 0.58f, 0.62f, 0.8f},      // HeaderHovered
        {0.3f, 0.58f, 0.62f, 1.0f},      // HeaderActive
        {0.622f, 0.606f, 0.568f, 1.0f},  // Separator
        {0.3f, 0.58f, 0.62f, 0.78f},     // SeparatorHovered
        {0.3f, 0.58f, 0.62f, 1.0f},      // SeparatorActive
        {0.3f, 0.58f, 0.62f, 0.25f},     // ResizeGrip
        {0.3f, 0.58f, 0.62f, 0.67f},     // ResizeGripHovered
        {0.3f, 0.58f, 0.62f, 0.95f},     // ResizeGripActive
        {0.545f, 0.53f, 0.495f, 0.5f},   // CloseButton
        {0.391f, 0.378f, 0.349f, 0.6f},  // CloseButtonHovered
        {0.276f, 0.264f, 0.239f, 1.0f},  // CloseButtonActive
        {0.429f, 0.416f, 0.386f, 1.0f},  // PlotLines
        {0.9f, 0.42f, 0.22f, 1.0f},      // PlotLinesHovered
        {0.8f, 0.52f, 0.3f, 1.0f},       // PlotHistogram
        {0.9f, 0.42f, 0.22f, 1.0f},      // PlotHistogramHovered
        {0.3f, 0.58f, 0.62f, 0.35f},     // TextSelectedBg
        {0.2f, 0.2f, 0.2f, 0.35f},       // ModalWindowDarkening
    }},
    // 7 "KorvashBlack"
    {{
        {0.92f, 0.92f, 0.9f, 1.0f},      // Text
        {0.447f, 0.447f, 0.444f, 1.0f},  // TextDisabled
        {0.06f, 0.06f, 0.07f, 0.94f},    // WindowBg
        {0.06f, 0.06f, 0.07f, 0.0f},     // ChildWindowBg
        {0.098f, 0.098f, 0.107f, 0.96f}, // PopupBg
        {0.361f, 0.361f, 0.36f, 0.5f},   // Border
        {0.0f, 0.0f, 0.0f, 0.0f},        // BorderShadow
        {0.15f, 0.15f, 0.16f, 0.8f},     // FrameBg
        {0.95f, 0.55f, 0.16f, 0.4f},     // FrameBgHovered
        {0.95f, 0.55f, 0.16f, 0.67f},    // FrameBgActive
        {0.154f, 0.154f, 0.163f, 1.0f},  // TitleBg
        {0.154f, 0.154f, 0.163f, 0.6f},  // TitleBgCollapsed
        {0.512f, 0.332f, 0.162f, 1.0f},  // TitleBgActive
        {0.116f, 0.116f, 0.126f, 1.0f},  // MenuBarBg
        {0.088f, 0.088f, 0.098f, 0.6f},  // ScrollbarBg
        {0.361f, 0.361f, 0.36f, 0.8f},   // ScrollbarGrab
        {0.445f, 0.445f, 0.441f, 0.8f},  // ScrollbarGrabHovered
        {0.529f, 0.529f, 0.522f, 1.0f},  // ScrollbarGrabActive
        {0.098f, 0.098f, 0.107f, 0.99f}, // ComboBg
        {0.95f, 0.55f, 0.16f, 1.0f},     // CheckMark
        {0.95f, 0.55f, 0.16f, 0.78f},    // SliderGrab
        {0.958f, 0.618f, 0.286f, 1.0f},  // SliderGrabActive
        {0.95f, 0.55f, 0.16f, 0.4f},     // Button
        {0.95f, 0.55f, 0.16f, 1.0f},     // ButtonHovered
        {0.96f, 0.64f, 0.328f, 1.0f},    // ButtonActive
        {0.95f, 0.55f, 0.16f, 0.31f},    // Header
        {0.95f, 0.55f, 0.16f, 0.8f},     // HeaderHovered
        {0.95f, 0.55f, 0.16f, 1.0f},     // HeaderActive
        {0.404f, 0.404f, 0.402f, 1.0f},  // Separator
        {0.95f, 0.55f, 0.16f, 0.78f},    // SeparatorHovered
        {0.95f, 0.55f, 0.16f, 1.0f},     // SeparatorActive
        {0.95f, 0.55f, 0.16f, 0.25f},    // ResizeGrip
        {0.95f, 0.55f, 0.16f, 0.67f},    // ResizeGripHovered
        {0.95f, 0.55f, 0.16f, 0.95f},    // ResizeGripActive
        {0.49f, 0.49f, 0.485f, 0.5f},    // CloseButton
        {0.662f, 0.662f, 0.651f, 0.6f},  // CloseButtonHovered
        {0.791f, 0.791f, 0.775f, 1.0f},  // CloseButtonActive
        {0.619f, 0.619f, 0.61f, 1.0f},   // PlotLines
        {1.0f, 0.6f, 0.0f, 1.0f},        // PlotLinesHovered
        {0.9f, 0.7f, 0.0f, 1.0f},        // PlotHistogram
        {1.0f, 0.6f, 0.0f, 1.0f},        // PlotHistogramHovered
        {0.95f, 0.55f, 0.16f, 0.35f},    // TextSelectedBg
        {0.8f, 0.8f, 0.8f, 0.35f},       // ModalWindowDarkening
    }},
    // 8 "KorvashWhite"
    {{
        {0.1f, 0.1f, 0.1f, 1.0f},        // Text
        {0.584f, 0.584f, 0.584f, 1.0f},  // TextDisabled
        {0.98f, 0.98f, 0.98f, 0.94f},    // WindowBg
        {0.98f, 0.98f, 0.98f, 0.0f},     // ChildWindowBg
        {0.941f, 0.941f, 0.941f, 0.96f}, // PopupBg
        {0.672f, 0.672f, 0.672f, 0.5f},  // Border
        {0.0f, 0.0f, 0.0f, 0.0f},        // BorderShadow
        {0.9f, 0.9f, 0.9f, 1.0f},        // FrameBg
        {0.9f, 0.5f, 0.12f, 0.4f},       // FrameBgHovered
        {0.9f, 0.5f, 0.12f, 0.67f},      // FrameBgActive
        {0.882f, 0.882f, 0.882f, 1.0f},  // TitleBg
        {0.882f, 0.882f, 0.882f, 0.6f},  // TitleBgCollapsed
        {0.89f, 0.71f, 0.539f, 1.0f},    // TitleBgActive
        {0.921f, 0.921f, 0.921f, 1.0f},  // MenuBarBg
        {0.951f, 0.951f, 0.951f, 0.6f},  // ScrollbarBg
        {0.672f, 0.672f, 0.672f, 0.8f},  // ScrollbarGrab
        {0.586f, 0.586f, 0.586f, 0.8f},  // ScrollbarGrabHovered
        {0.5f, 0.5f, 0.5f, 1.0f},        // ScrollbarGrabActive
        {0.941f, 0.941f, 0.941f, 0.99f}, // ComboBg
        {0.9f, 0.5f, 0.12f, 1.0f},       // CheckMark
        {0.9f, 0.5f, 0.12f, 0.78f},      // SliderGrab
        {0.765f, 0.425f, 0.102f, 1.0f},  // SliderGrabActive
        {0.9f, 0.5f, 0.12f, 0.4f},       // Button
        {0.9f, 0.5f, 0.12f, 1.0f},       // ButtonHovered
        {0.72f, 0.4f, 0.096f, 1.0f},     // ButtonActive
        {0.9f, 0.5f, 0.12f, 0.31f},      // Header
        {0.9f, 0.5f, 0.12f, 0.8f},       // HeaderHovered
        {0.9f, 0.5f, 0.12f, 1.0f},       // HeaderActive
        {0.628f, 0.628f, 0.628f, 1.0f},  // Separator
        {0.9f, 0.5f, 0.12f, 0.78f},      // SeparatorHovered
        {0.9f, 0.5f, 0.12f, 1.0f},       // SeparatorActive
        {0.9f, 0.5f, 0.12f, 0.25f},      // ResizeGrip
        {0.9f, 0.5f, 0.12f, 0.67f},      // ResizeGripHovered
        {0.9f, 0.5f, 0.12f, 0.95f},      // ResizeGripActive
        {0.54f, 0.54f, 0.54f, 0.5f},     // CloseButton
        {0.364f, 0.364f, 0.364f, 0.6f},  // CloseButtonHovered
        {0.232f, 0.232f, 0.232f, 1.0f},  // CloseButtonActive
        {0.408f, 0.408f, 0.408f, 1.0f},  // PlotLines
        {1.0f, 0.6f, 0.0f, 1.0f},        // PlotLinesHovered
        {0.9f, 0.7f, 0.0f, 1.0f},        // PlotHistogram
        {1.0f, 0.6f, 0.0f, 1.0f},        // PlotHistogramHovered
        {0.9f, 0.5f, 0.12f, 0.35f},      // TextSelectedBg
        {0.2f, 0.2f, 0.2f, 0.35f},       // ModalWindowDarkening
    }},
    // 9 "Slate"
    {{
        {0.83f, 0.85f, 0.88f, 1.0f},     // Text
        {0.522f, 0.542f, 0.572f, 1.0f},  // TextDisabled
        {0.27f, 0.29f, 0.32f, 1.0f},     // WindowBg
        {0.27f, 0.29f, 0.32f, 0.0f},     // ChildWindowBg
        {0.299f, 0.318f, 0.347f, 0.96f}, // PopupBg
        {0.466f, 0.486f, 0.516f, 0.5f},  // Border
        {0.0f, 0.0f, 0.0f, 0.0f},        // BorderShadow
        {0.36f, 0.38f, 0.42f, 0.8f},     // FrameBg
        {0.32f, 0.66f, 0.78f, 0.4f},     // FrameBgHovered
        {0.32f, 0.66f, 0.78f, 0.67f},    // FrameBgActive
        {0.343f, 0.361f, 0.388f, 1.0f},  // TitleBg
        {0.343f, 0.361f, 0.388f, 0.6f},  // TitleBgCollapsed
        {0.333f, 0.496f, 0.564f, 1.0f},  // TitleBgActive
        {0.314f, 0.333f, 0.361f, 1.0f},  // MenuBarBg
        {0.292f, 0.311f, 0.34f, 0.6f},   // ScrollbarBg
        {0.466f, 0.486f, 0.516f, 0.8f},  // ScrollbarGrab
        {0.521f, 0.541f, 0.571f, 0.8f},  // ScrollbarGrabHovered
        {0.575f, 0.595f, 0.625f, 1.0f},  // ScrollbarGrabActive
        {0.299f, 0.318f, 0.347f, 0.99f}, // ComboBg
        {0.32f, 0.66f, 0.78f, 1.0f},     // CheckMark
        {0.32f, 0.66f, 0.78f, 0.78f},    // SliderGrab
        {0.422f, 0.711f, 0.813f, 1.0f},  // SliderGrabActive
        {0.32f, 0.66f, 0.78f, 0.4f},     // Button
        {0.32f, 0.66f, 0.78f, 1.0f},     // ButtonHovered
        {0.456f, 0.728f, 0.824f, 1.0f},  // ButtonActive
        {0.32f, 0.66f, 0.78f, 0.31f},    // Header
        {0.32f, 0.66f, 0.78f, 0.8f},     // HeaderHovered
        {0.32f, 0.66f, 0.78f, 1.0f},     // HeaderActive
        {0.494f, 0.514f, 0.544f, 1.0f},  // Separator
        {0.32f, 0.66f, 0.78f, 0.78f},    // SeparatorHovered
        {0.32f, 0.66f, 0.78f, 1.0f},     // SeparatorActive
        {0.32f, 0.66f, 0.78f, 0.25f},    // ResizeGrip
        {0.32f, 0.66f, 0.78f, 0.67f},    // ResizeGripHovered
        {0.32f, 0.66f, 0.78f, 0.95f},    // ResizeGripActive
        {0.55f, 0.57f, 0.6f, 0.5f},      // CloseButton
        {0.662f, 0.682f, 0.712f, 0.6f},  // CloseButtonHovered
        {0.746f, 0.766f, 0.796f, 1.0f},  // CloseButtonActive
        {0.634f, 0.654f, 0.684f, 1.0f},  // PlotLines
        {1.0f, 0.6f, 0.0f, 1.0f},        // PlotLinesHovered
        {0.9f, 0.7f, 0.0f, 1.0f},        // PlotHistogram
        {1.0f, 0.6f, 0.0f, 1.0f},        // PlotHistogramHovered
        {0.32f, 0.66f, 0.78f, 0.35f},    // TextSelectedBg
        {0.8f, 0.8f, 0.8f, 0.35f},       // ModalWindowDarkening
    }},
};

// Sizes and roundings shared by presets 1, 2 and 5. Cases 2 and 5 call it first and then overwrite
// a few fields, so a value changed here reaches them too unless they set it themselves. Fields not
// listed, WindowTitleAlign for one, keep what the style held before the call, which is the fresh
// ImGuiStyle made by ApplyStylePreset.
void SetGray(ImGuiStyle& s)
{
    s.AntiAliasedLines = true;
    s.AntiAliasedFill = true;
    s.CurveTessellationTol = 1.25f;
    s.Alpha = 1.0f;
    s.WindowPadding = ImVec2(8, 8);
    s.WindowRounding = 6.0f;
    s.ChildRounding = 0.0f;
    s.FramePadding = ImVec2(3, 3);
    s.FrameRounding = 2.0f;
    s.ItemSpacing = ImVec2(8, 4);
    s.ItemInnerSpacing = ImVec2(5, 5);
    s.TouchExtraPadding = ImVec2(0, 0);
    s.IndentSpacing = 22.0f;
    s.ScrollbarSize = 16.0f;
    s.ScrollbarRounding = 4.0f;
    s.GrabMinSize = 8.0f;
    s.GrabRounding = 0.0f;
}

// Expects a base preset, 0 to 9, and a style that has just been reset: most cases write a few
// fields and count on the rest being Dear ImGui's defaults. Called on a used style, case 4 for
// example would change FrameRounding and keep every other size of the previous preset.
void SetScalars(ImGuiStyle& s, int preset)
{
    switch (preset)
    {
    case 1:
        SetGray(s);
        break;
    case 2:
        // The overrides must follow SetGray, which writes the same four fields: FramePadding goes
        // from (3, 3) to (4, 3), FrameRounding from 2 to 0, ItemInnerSpacing from (5, 5) to (4, 4)
        // and IndentSpacing from 22 to 21.
        SetGray(s);
        s.FramePadding = ImVec2(4, 3);
        s.FrameRounding = 0.0f;
        s.ItemInnerSpacing = ImVec2(4, 4);
        s.IndentSpacing = 21.0f;
        break;
    case 4:
        // The one size that sets preset 4 apart from preset 3, which falls to the default case.
        // Index 12 has 4 as its base and gets the same rounding.
        s.FrameRounding = 3.0f;
        break;
    case 5:
        // Same pattern as case 2: after SetGray, WindowRounding drops from 6 to 4, FrameRounding
        // from 2 to 0, and ScrollbarRounding rises from 4 to 8. Index 13 shares these sizes, since
        // it has 5 as its base.
        SetGray(s);
        s.WindowRounding = 4.0f;
        s.FrameRounding = 0.0f;
        s.ScrollbarRounding = 8.0f;
        break;
    case 6:
        // Does not start from SetGray, so whatever is not listed here, such as ChildRounding and
        // TouchExtraPadding, stays as the ImGuiStyle constructor left it. A change to SetGray has
        // no effect on this preset.
        s.WindowPadding = ImVec2(15, 15);
        s.WindowRounding = 5.0f;
        s.FramePadding = ImVec2(5, 5);
        s.FrameRounding = 4.0f;
        s.ItemSpacing = ImVec2(12, 8);
        s.ItemInnerSpacing = ImVec2(8, 6);
        s.IndentSpacing = 25.0f;
        s.ScrollbarSize = 15.0f;
        s.ScrollbarRounding = 9.0f;
        s.GrabMinSize = 5.0f;
        s.GrabRounding = 3.0f;
        break;
    case 7:
    case 8:
        // Presets 7 and 8 share all their sizes and differ only in their colour tables, so an edit
        // here changes both.
        s.WindowRounding = 6.0f;
        s.ScrollbarRounding = 2.0f;
        // Only the horizontal part is set and the vertical one keeps its default. 0 puts the title
        // at the left and 0.5 in the middle, so 0.45 sits slightly left of centre.
        s.WindowTitleAlign.x = 0.45f;
        break;
    case 9:
        s.ChildRounding = 3.0f;
        s.GrabRounding = 0.0f;
        s.WindowRounding = 0.0f;
        s.ScrollbarRounding = 3.0f;
        s.FrameRounding = 3.0f;
        // Both parts are written here, unlike in presets 7 and 8: the title is centred across and
        // down whatever the default alignment is.
        s.WindowTitleAlign = ImVec2(0.5f, 0.5f);
        break;
    default: // 0 and 3 keep the defaults
        break;
    }
}

// Writes a colour through its installed name and does nothing when the installed Dear ImGui has no
// such name. Presets can therefore mention a colour, a tab colour for example, without checking
// that it exists.
void SetColour(ImGuiStyle& s, const char* imguiName, const ImVec4& c)
{
    const int index = ImGuiColourIndex(imguiName);
    // ImGuiColourIndex answers -1 for an unknown name; without the test the write would land in
    // front of the Colors array.
    if (index >= 0)
        s.Colors[index] = c;
}

// Reading counterpart of SetColour. An unknown name gives fully transparent black rather than an
// error, so a caller that copies the result elsewhere copies an invisible colour.
ImVec4 Colour(const ImGuiStyle& s, const char* imguiName)
{
    const int index = ImGuiColourIndex(imguiName);
    return index >= 0 ? s.Colors[index] : ImVec4(0, 0, 0, 0);
}

ImVec4 WithAlpha(ImVec4 c, float factor)
{
    c.w *= factor;
    return c;
}

// Sets one of the nine tables by name. The tabs have no entry in the table:
// they follow the headers, which they resemble.
void SetColours(ImGuiStyle& s, int preset)
{
    // Eight tables serve presets 1 to 9 because 3 and 4 share one. Presets 1 to 3 take slots 0 to
    // 2, preset 4 gives 4 - 2 = 2, the slot of preset 3, and 5 to 9 take slots 3 to 7. Preset 0
    // has no table and would give slot -1, so the caller has to keep it out.
    const PresetColours& colours = kPresetColours[preset <= 3 ? preset - 1 : preset - 2];
    const auto& names = StyleFileColours();
    // The same i picks the name and the colour, so a table row means whatever StyleFileColours
    // holds at that position. Reordering that list without the tables would give colours to the
    // wrong fields with no compile error. Both arrays have 43 entries, and changing one size means
    // changing the other, as the loop is bounded by the names alone.
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        // Rows such as ComboBg and CloseButton are passed over because the installed style has no
        // colour of its own for them; writing them would overwrite the colour that stands in for
        // them. They still take up a row in each table so that the rows after them line up.
        if (names[i].ownColour)
            SetColour(s, names[i].imguiName, colours[i]);
    }
    if (preset == 4)
    {
        // Has to come after the loop, which has just written the shared table's alphas: WindowBg
        // goes from 0.7 to 1.0, and the white ResizeGrip from an invisible 0.0 to 0.5. No other
        // alpha is touched, so PopupBg, for instance, stays at 0.94.
        s.Colors[ImGuiCol_WindowBg].w = 1.0f;
        s.Colors[ImGuiCol_ResizeGrip].w = 0.5f;
    }
    if (preset == 1)
    {
        // Read after the loop so that it is Gray's own window colour, (0.16, 0.16, 0.18) with
        // alpha 0.7, and not the one left by the reset. Both title colours below are mixed with
        // it, so an edit to that table row changes them as well.
        const ImVec4 windowBg = Colour(s, "WindowBg");
        // With alpha 1.00 on top the blend comes out opaque, with a scale factor of 1: red is 0.16
        // * 0.7 + 0.26 = 0.372, green 0.382 and blue 0.866.
        SetColour(s, "TitleBg", BlendStyleColour(windowBg, ImVec4(0.26f, 0.27f, 0.74f, 1.00f)));
        // Here the upper colour has alpha 0.55, so the result stays slightly see-through: alpha is
        // 1 - 0.45 * 0.3 = 0.865 and the scale factor 0.55 / 0.865, about 0.636. Red and green
        // come to about 0.389 and blue to about 0.716.
        SetColour(s, "TitleBgActive", BlendStyleColour(windowBg, ImVec4(0.50f, 0.50f, 1.00f, 0.55f)));
    }
    // Done last because it reads back the header colours the loop has written; run earlier, the
    // tabs would take the header colours of the default style. When ApplyStylePreset inverts
    // later, tabs and headers hold the same colours and so change alike.
    SetColour(s, "Tab", Colour(s, "Header"));
    SetColour(s, "TabHovered", Colour(s, "HeaderHovered"));
    SetColour(s, "TabActive", Colour(s, "HeaderActive"));
    // Tabs of an unfocused window keep the header hues at lower strength. In Gray, Header alpha
    // 0.31 becomes 0.186 and HeaderActive alpha 1.0 becomes 0.7.
    SetColour(s, "TabUnfocused", WithAlpha(Colour(s, "Header"), 0.6f));
    SetColour(s, "TabUnfocusedActive", WithAlpha(Colour(s, "HeaderActive"), 0.7f));
}

// Flips light and dark for colours with a saturation of at most 0.1 and leaves the stronger ones
// and all hues alone. In preset 3 the black text turns white and the 0.94 window grey turns 0.06,
// while the blue (0.26, 0.59, 0.98), with a saturation of about 0.73, stays. The table of preset 5
// is pure grey, so there every row flips.
void Invert(ImGuiStyle& s)
{
    ShiftStyleColours(s, 0.1f, 0.0f);
}

} // namespace

// The position in this list is the preset index used everywhere else, so a name may not move on
// its own. The array is built on the first call and lives until the program ends, so the reference
// may be kept. StylePresetCount has to equal the number of names: a smaller count does not
// compile, and a larger one leaves null pointers at the end, which StylePresetComboItems would
// then try to append.
const std::array<const char*, StylePresetCount>& StylePresetNames()
{
    static const std::array<const char*, StylePresetCount> names = {"Default",
                                                                    "Gray",
                                                                    "Light",
                                                                    "LightBlue",
                                                                    "LightBlueOpaque",
                                                                    "DarkOpaque",
                                                                    "Soft",
                                                                    "KorvashBlack",
                                                                    "KorvashWhite",
                                                                    "Slate",
                                                                    "DefaultInverse",
                                                                    "LightBlueInverse",
                                                                    "LightBlueOpaqueInverse",
                                                                    "DarkOpaqueInverse"};
    return names;
}

// Packs the names into the single string that ImGui::Combo takes, each item closed by a zero and
// the list closed by one more. The item number in the combo is therefore the preset index. The
// pointer stays valid for the rest of the run and must not be freed.
const char* StylePresetComboItems()
{
    // Built once, on the first call, since the names do not change. It has to be static: the
    // returned pointer looks into this string, and a plain local would be gone on return.
    static const std::string items = [] {
        std::string s;
        for (const char* name : StylePresetNames())
        {
            s += name;
            // Appended as a single char, because adding the literal "\0" would add nothing: it
            // reads as an empty C string. For the same reason code that treats the result as an
            // ordinary C string sees only "Default".
            s += '\0';
        }
        return s;
    }();
    // The second zero that ends the list is the terminator c_str() puts after the last name's own
    // zero, so none is added by hand.
    return items.c_str();
}

// Returns null for indices without a text of their own: 2, the inverted presets 10 to 13 and
// anything out of range. Callers have to test for null before drawing a tooltip. The texts are
// string literals, so nothing has to be released.
const char* StylePresetTooltip(int index)
{
    switch (index)
    {
    case 0:
        return "\"Default\"\nThis is the default\nImGui theme";
    case 1:
        return "\"Gray\"\nThis is the default\ntheme of this demo";
    case 3:
        return "\"LightBlue\"\nA contributed preset";
    case 4:
        return "\"LightBlueOpaque\"\nA contributed preset";
    case 5:
        return "\"DarkOpaque\"\nA dark-grayscale style with\nno transparency (by default)";
    case 6:
        return "\"Soft\"\nA contributed preset";
    case 7:
        return "A contributed dark preset";
    case 8:
        return "A contributed light preset";
    case 9:
        return "\"Slate\"\nA contributed preset";
    default:
        return nullptr;
    }
}

// One object for the whole program, created on the first call and handed out by reference, so a
// change made through it is seen by every later caller. ApplyStylePreset(style) takes its index
// from here, which is why presetIndex has to be set before that call. There is no locking around
// it.
StyleControls& StyleEditorControls()
{
    static StyleControls controls;
    return controls;
}

// Changes the colours in place: those with a saturation up to threshold get their brightness
// inverted, and all hues are turned by hueShift, where 1.0 is a full circle. Calls add up, because
// each one starts from what the last one left. An inversion cannot always be undone by a second: a
// pale colour at full brightness turns into black, and its tint is lost.
void ShiftStyleColours(ImGuiStyle& style, float threshold, float hueShift)
{
    if (threshold >= 1.0f && hueShift == 0.0f)
        return;
    // Every colour of the installed style, the ones the style file has no
    // name for included, so a shifted style stays of a piece.
    for (ImVec4& c : style.Colors)
    {
        float h = 0.0f, s = 0.0f, v = 0.0f;
        // Only red, green and blue are passed, here and on the way back, so alpha keeps its value.
        // A grip that was invisible at alpha 0 is still invisible after an inversion.
        ImGui::ColorConvertRGBtoHSV(c.x, c.y, c.z, h, s, v);
        // Saturation separates backgrounds and text from accents: greys have 0 and flip, strong
        // colours lie above the threshold and keep their brightness. Hue and saturation are not
        // changed by this, so a slightly tinted dark grey becomes a light grey with the same tint.
        if (s <= threshold)
            v = 1.0f - v;
        if (hueShift != 0.0f)
        {
            // The hue runs from 0 to 1 and is brought back by a single step, which is enough as
            // long as hueShift lies between -1 and 1: 0.9 + 0.3 gives 1.2 and then 0.2, and 0.1 -
            // 0.3 gives -0.2 and then 0.8. Pure greys have no saturation, so turning the hue does
            // not show on them.
            h += hueShift;
            if (h > 1.0f)
                h -= 1.0f;
            else if (h < 0.0f)
                h += 1.0f;
        }
        ImGui::ColorConvertHSVtoRGB(h, s, v, c.x, c.y, c.z);
    }
}

// Puts b over a. The combined alpha w is what is left after both layers have let light through.
// For the colour, a is weighted by its own alpha, b is added in full, and the sum is scaled by b's
// share of w, so the order of the arguments matters. At least one alpha has to be above zero,
// since w is a divisor; the calls for Gray pass 1.00 and 0.55 for b.
ImVec4 BlendStyleColour(const ImVec4& a, const ImVec4& b)
{
    const float w = 1.0f - (1.0f - b.w) * (1.0f - a.w);
    const float k = b.w / w;
    return ImVec4((a.x * a.w + b.x) * k, (a.y * a.w + b.y) * k, (a.z * a.w + b.z) * k, w);
}

// Replaces the whole style with preset 0 to 13. The result depends on the index alone and not on
// what the style held, so going through several presets leaves no trace of the earlier ones.
void ApplyStylePreset(ImGuiStyle& style, int index)
{
    // Tested before the reset and before kBase is read, so an index outside the list leaves the
    // style exactly as it was.
    if (index < 0 || index >= StylePresetCount)
        return;
    // Puts every field back to Dear ImGui's defaults, its dark colours included. The steps below
    // set only part of the style and rely on this for the rest. Own edits and any earlier scaling
    // of the sizes are lost here.
    style = ImGuiStyle();
    // 10 to 13 are 0, 3, 4 and 5 with their colours inverted.
    static constexpr int kBase[StylePresetCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 3, 4, 5};
    const int base = kBase[index];
    // Takes the base and not the index, so an inverted preset has the sizes of the one it comes
    // from: index 12 gets the frame rounding of preset 4.
    SetScalars(style, base);
    // Base 0, used by indices 0 and 10, has no table and keeps the colours of the reset. The test
    // also keeps SetColours from working out slot -1.
    if (base != 0)
        SetColours(style, base);
    // Comes after the colours, so that the table, the special cases of preset 4 and the tabs are
    // all inverted together. For index 13 the window grey 0.18 becomes 0.82 and the text 0.73
    // becomes 0.27.
    if (index >= 10)
        Invert(style);
    // Set after the inversion because this colour is pale enough to be flipped itself: its
    // saturation is 0.065 / 0.79, about 0.08, so its brightness would fall from 0.79 to 0.21.
    if (index == 10)
        SetColour(style, "PopupBg", ImVec4(0.79f, 0.76f, 0.725f, 0.875f));
    // Placed last for the same reason. With a saturation of 0.04 and a brightness of 1.00 this
    // near-white would come out of Invert as black. It replaces the inverted popup grey, 1 - 0.213
    // = 0.787.
    if (index == 13)
        SetColour(style, "PopupBg", ImVec4(0.99f, 0.96f, 1.00f, 1.00f));
}

// Applies the index held by StyleEditorControls at the moment of the call. It goes through the
// same range test, so an index outside the list changes nothing.
void ApplyStylePreset(ImGuiStyle& style)
{
    ApplyStylePreset(style, StyleEditorControls().presetIndex);
}
