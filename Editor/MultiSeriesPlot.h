#pragma once
// A line plot of several series of MultiSeriesPlot::SampleCount samples
// each, drawn in one frame over Dear ImGui's draw list, with a tooltip that
// shows the hovered pair of samples of every series. Index 0 is drawn at the
// left edge.
//
//     DrawMultiSeriesLinePlot(2, names, colours, ReadSample, buffers, 0.0f, 1.0f / 30.0f, ImVec2(0, 0));
#include <imgui.h>
#include <vector>

namespace MultiSeriesPlot
{
inline constexpr int SampleCount = 180;
using Getter = float (*)(const float* buffer, int index);

// Segments per series for a graph this many pixels wide: one fewer than the
// whole pixels, at most SampleCount - 1.
int SegmentCount(float width);
// The hovered sample index for the mouse at mouseX over an inner rectangle
// starting at left: 0 at the left edge up to SampleCount - 2 at the right.
int HoveredIndex(float mouseX, float left, float width);

struct Segment
{
    ImVec2 from;
    ImVec2 to;
    int index; // the sample index the segment stands for (compared with the hovered one)
};
// The segments of one series inside the rectangle (min, max), the values
// mapped from scaleMin at the bottom to scaleMax at the top and clamped.
std::vector<Segment> LineSegments(Getter getter, const float* buffer, int segments, float scaleMin, float scaleMax,
                                  ImVec2 min, ImVec2 max);
} // namespace MultiSeriesPlot

// The plot (scale bounds of FLT_MAX are taken from the data; a size of 0
// takes ImGui's item width and one frame's height).
void DrawMultiSeriesPlot(int count, const char* const* names, const ImVec4* colours, MultiSeriesPlot::Getter getter,
                         const float* const* buffers, float scaleMin, float scaleMax, ImVec2 size);
void DrawMultiSeriesLinePlot(int count, const char* const* names, const ImVec4* colours, MultiSeriesPlot::Getter getter,
                             const float* const* buffers, float scaleMin, float scaleMax, ImVec2 size);
