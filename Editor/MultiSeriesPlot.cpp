/*
 * Lays several sample series over one another inside a single ImGui frame. DrawMultiSeriesPlot
 * reserves the item, settles the scale bounds, finds the hovered sample pair, then asks
 * LineSegments for each series' geometry and sends it to the window's draw list. The hovered index
 * and each segment's index count the same thing, the first sample of a pair, and comparing them
 * picks the segment drawn in the contrasting colour. The helpers above it keep no state and make
 * no ImGui calls.
 */
#include "Editor/MultiSeriesPlot.h"

#include <algorithm>
#include <cfloat>
#include <imgui_internal.h>

namespace MultiSeriesPlot
{
// A width of 100.7 gives 99 segments and 500 gives 179. A width below one pixel gives -1, which
// LineSegments answers with an empty list.
int SegmentCount(float width)
{
    return std::min(static_cast<int>(width), SampleCount) - 1;
}

int HoveredIndex(float mouseX, float left, float width)
{
    // Written as a negated test so that a NaN width is caught along with zero and negative ones.
    if (!(width > 0.0f))
        return 0;
    // Stopping just short of 1 keeps the right edge on a full pair: 0.9999 * 179 is 178.98, which
    // truncates to 178, so index + 1 is still a sample.
    const float t = std::clamp((mouseX - left) / width, 0.0f, 0.9999f);
    return static_cast<int>(t * static_cast<float>(SampleCount - 1));
}

std::vector<Segment> LineSegments(Getter getter, const float* buffer, int segments, float scaleMin, float scaleMax,
                                  ImVec2 min, ImVec2 max)
{
    std::vector<Segment> result;
    if (segments <= 0)
        return result;
    // Equal bounds would divide by zero; a factor of 0 puts the whole series flat on the bottom
    // edge instead.
    const float inverseScale = scaleMin == scaleMax ? 0.0f : 1.0f / (scaleMax - scaleMin);
    auto point = [&](float t, float value) {
        const float height = std::clamp((value - scaleMin) * inverseScale, 0.0f, 1.0f);
        // Screen y grows downwards, so the height is flipped: on a scale from 0 to 2, a value of
        // 0.5 has height 0.25 and lies three quarters of the way down.
        return ImVec2(min.x + t * (max.x - min.x), min.y + (1.0f - height) * (max.y - min.y));
    };
    const float step = 1.0f / static_cast<float>(segments);
    const int items = SampleCount - 1;
    float t0 = 0.0f;
    ImVec2 p0 = point(t0, getter(buffer, 0));
    result.reserve(static_cast<std::size_t>(segments));
    for (int n = 0; n < segments; ++n)
    {
        const float t1 = t0 + step;
        // The sample nearest the segment's start. With 89 segments the second one starts at 1/89,
        // and 179/89 + 0.5 is 2.51, so k is 2 and the end point reads sample 3.
        const int k = static_cast<int>(t0 * static_cast<float>(items) + 0.5f);
        const ImVec2 p1 = point(t1, getter(buffer, (k + 1) % SampleCount));
        result.push_back({p0, p1, k});
        t0 = t1;
        // Each segment starts where the last one ended, which keeps the line unbroken.
        p0 = p1;
    }
    return result;
}
} // namespace MultiSeriesPlot

void DrawMultiSeriesPlot(int count, const char* const* names, const ImVec4* colours, MultiSeriesPlot::Getter getter,
                         const float* const* buffers, float scaleMin, float scaleMax, ImVec2 size)
{
    using namespace MultiSeriesPlot;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems)
        return;
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImGuiID id = window->GetID("MultiSeriesPlot");
    if (size.x == 0.0f)
        size.x = ImGui::CalcItemWidth();
    if (size.y == 0.0f)
        size.y = ImGui::GetFontSize() + style.FramePadding.y * 2.0f;
    const ImRect frame(window->DC.CursorPos, ImVec2(window->DC.CursorPos.x + size.x, window->DC.CursorPos.y + size.y));
    const ImRect inner(ImVec2(frame.Min.x + style.FramePadding.x, frame.Min.y + style.FramePadding.y),
                       ImVec2(frame.Max.x - style.FramePadding.x, frame.Max.y - style.FramePadding.y));
    // Layout space is taken before the clipping test, so the widgets below stay in place when the
    // plot is scrolled out of view.
    ImGui::ItemSize(frame, style.FramePadding.y);
    if (!ImGui::ItemAdd(frame, 0))
        return;

    // Each bound is replaced on its own, so a caller can fix one and leave the other to the data.
    // The search covers all the series because they share one scale.
    if (scaleMin == FLT_MAX || scaleMax == FLT_MAX)
    {
        float lowest = FLT_MAX, highest = -FLT_MAX;
        for (int s = 0; s < count; ++s)
            for (int i = 0; i < SampleCount; ++i)
            {
                const float v = getter(buffers[s], i);
                lowest = std::min(lowest, v);
                highest = std::max(highest, v);
            }
        if (scaleMin == FLT_MAX)
            scaleMin = lowest;
        if (scaleMax == FLT_MAX)
            scaleMax = highest;
    }

    ImGui::RenderFrame(frame.Min, frame.Max, ImGui::GetColorU32(ImGuiCol_FrameBg), true, style.FrameRounding);
    const int segments = SegmentCount(size.x);

    int hovered = -1;
    if (ImGui::ItemHoverable(inner, id))
    {
        hovered = HoveredIndex(ImGui::GetIO().MousePos.x, inner.Min.x, inner.GetWidth());
        ImGui::BeginTooltip();
        ImGui::Text("%8d %8d | Name", hovered, hovered + 1);
        for (int s = 0; s < count; ++s)
            ImGui::TextColored(colours[s], "%8.4g %8.4g | %s", getter(buffers[s], hovered % SampleCount),
                               getter(buffers[s], (hovered + 1) % SampleCount), names[s]);
        ImGui::EndTooltip();
    }

    for (int s = 0; s < count; ++s)
    {
        const ImU32 base = ImGui::ColorConvertFloat4ToU32(colours[s]);
        const ImU32 red = (base >> IM_COL32_R_SHIFT) & 0xFF;
        const ImU32 green = (base >> IM_COL32_G_SHIFT) & 0xFF;
        const ImU32 blue = (base >> IM_COL32_B_SHIFT) & 0xFF;
        const float alpha = static_cast<float>((base >> IM_COL32_A_SHIFT) & 0xFF) * style.Alpha;
        // The inverse of the series colour, so pure red is highlighted in cyan.
        const ImU32 highlight = IM_COL32(255 - red, 255 - green, 255 - blue, static_cast<int>(alpha));
        for (const Segment& segment :
             LineSegments(getter, buffers[s], segments, scaleMin, scaleMax, inner.Min, inner.Max))
            window->DrawList->AddLine(segment.from, segment.to, segment.index == hovered ? highlight : base, 1.0f);
    }
}

void DrawMultiSeriesLinePlot(int count, const char* const* names, const ImVec4* colours, MultiSeriesPlot::Getter getter,
                             const float* const* buffers, float scaleMin, float scaleMax, ImVec2 size)
{
    DrawMultiSeriesPlot(count, names, colours, getter, buffers, scaleMin, scaleMax, size);
}
