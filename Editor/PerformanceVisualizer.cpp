/*
 * Draws a row of checkboxes from the shared ProfilerData, then plots the ticked series. Within a
 * frame the order matters: the lists are refreshed when the number of series changes, the boxes
 * are written back to data.enabled, and only after RebuildEnabled are the enabled names and
 * buffers read. The names and buffers are pointers into data.series, not copies.
 */
#include "Editor/PerformanceVisualizer.h"

#include "Editor/MultiSeriesPlot.h"
#include "Engine/Core/ProfilerData.h"

namespace
{
const EditorWindowType<PerformanceVisualizer> performanceVisualizerType(Editor::PerformanceVisualizerSlot);
} // namespace

PerformanceVisualizer::PerformanceVisualizer(const std::string& title, bool open) : EWindow(title, open)
{}

float PerformanceVisualizer::ReadSample(const float* buffer, int index)
{
    return buffer[index];
}

std::vector<ImVec4> PerformanceVisualizer::MakeColours(int count)
{
    std::vector<ImVec4> result;
    for (int i = 0; i < count; ++i)
    {
        // Hues a golden angle apart stay distinct however many series there are.
        const float hue = static_cast<float>(i) * 0.618034f;
        ImVec4 colour(0, 0, 0, 1);
        // Only the fractional part of the hue is passed on: series 2 has 1.236 and uses 0.236.
        ImGui::ColorConvertHSVtoRGB(hue - static_cast<float>(static_cast<int>(hue)), 0.75f, 1.0f, colour.x, colour.y,
                                    colour.z);
        result.push_back(colour);
    }
    return result;
}

void PerformanceVisualizer::Draw()
{
    ProfilerData& data = ProfilerData::Instance();
    const std::size_t size = data.series.size();
    for (std::size_t i = 0; i < size; ++i)
    {
        // Until the list matches the series count, index i may lie outside enabled, so the box
        // starts cleared.
        bool state = data.enabled.size() == size ? static_cast<bool>(data.enabled[i]) : false;
        ImGui::PushID(("Active" + std::to_string(i)).c_str());
        if (size != data.listedCount)
        {
            // A new series: list them all again, every box cleared.
            data.names.clear();
            data.buffers.clear();
            data.enabled.clear();
            for (const auto& [name, series] : data.series)
            {
                data.names.push_back(&name);
                data.buffers.push_back(series.samples.data());
                data.enabled.push_back(false);
            }
            // Recording the count here makes the relisting run once, on the first pass of the
            // loop.
            data.listedCount = size;
        }
        ImGui::Checkbox(data.names[i]->c_str(), &state);
        ImGui::PopID();
        data.enabled[i] = state;
        if (i + 1 < size)
            ImGui::SameLine();
    }
    data.RebuildEnabled();
    if (data.enabledNames.empty())
        return;
    // The list only grows. A colour depends on its index alone, so a longer list repeats the
    // earlier colours unchanged.
    if (colours.size() < data.enabledNames.size())
        colours = MakeColours(static_cast<int>(data.enabledNames.size()));
    DrawMultiSeriesLinePlot(static_cast<int>(data.enabledNames.size()), data.enabledNames.data(), colours.data(),
                            ReadSample, data.enabledBuffers.data(), 0.0f, ScaleMax, ImGui::GetContentRegionAvail());
}
