#pragma once
// The "Performance Visualizer" window: one checkbox per timing series of
// ProfilerData and a plot of the ticked ones on a fixed scale from 0 to 1/30
// of a second (one frame at 30 frames per second).
#include <imgui.h>
#include <string>
#include <vector>

#include "Editor/Editor.h"

class PerformanceVisualizer : public EWindow
{
public:
    static constexpr float ScaleMax = 1.0f / 30.0f;

    PerformanceVisualizer(const std::string& title, bool open);

    void Draw() override;

    // The plot's value getter: the sample at that index of the buffer.
    static float ReadSample(const float* buffer, int index);
    // A distinct colour for each of the first count series (enabled-list order).
    static std::vector<ImVec4> MakeColours(int count);

    std::vector<ImVec4> colours;
};
