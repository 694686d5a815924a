/*
 * Checks the profiler from recording to drawing. Samples enter a series at its right end, the plot
 * turns a series into clamped line segments, and the window lists the series as checkboxes and
 * plots the ticked ones. The window tests share the ProfilerData singleton, so they look a series
 * up by name and do not assume its position.
 */
#include <gtest/gtest.h>
#include <string>

#include "Editor/EditorWidgets.h"
#include "Editor/MultiSeriesPlot.h"
#include "Editor/PerformanceVisualizer.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/ProfilerData.h"
#include "tests/editor_windows/ItemFinder.h"
#include "tests/support/ImGuiHeadless.h"

namespace
{
// Nanoseconds, as the 5 ms step below shows: 5000000 is recorded as 0.005 seconds.
std::int64_t g_now = 0;
std::int64_t FakeNow()
{
    return g_now;
}
} // namespace

TEST(Profiler, SamplesScrollLeftAndScopesMeasureByTheFrameClock)
{
    ProfilerData::Series series;
    ProfilerData::Record(series, 0.01f);
    ProfilerData::Record(series, 0.02f);
    // The newest sample takes the last slot, 179, and pushes the older ones left, so 0.01 has
    // moved to 178.
    EXPECT_EQ(series.samples[178], 0.01f);
    EXPECT_EQ(series.samples[179], 0.02f);
    EXPECT_EQ(series.samples[0], 0.0f);

    FrameClock::timeSource = FakeNow;
    g_now = 1000000000;
    {
        // The scope records when it is destroyed, so the clock must advance inside the braces and
        // the fake source stay set until they close.
        ProfileScope scope(series);
        g_now += 5000000; // 5 ms
    }
    FrameClock::timeSource = nullptr;
    EXPECT_FLOAT_EQ(series.samples[179], 0.005f);
    EXPECT_EQ(series.samples[178], 0.02f);
}

TEST(Plot, SegmentsHoverIndicesAndClamping)
{
    // 180 samples have 179 gaps, which caps a wide graph. A narrower one gets one less than its
    // whole pixels: 100.7 gives 99.
    EXPECT_EQ(MultiSeriesPlot::SegmentCount(400.0f), 179);
    EXPECT_EQ(MultiSeriesPlot::SegmentCount(100.7f), 99);
    EXPECT_EQ(MultiSeriesPlot::HoveredIndex(10.0f, 10.0f, 200.0f), 0);
    // 210 is the right edge, 10 plus 200. The index names a segment's left sample, so it stops at
    // 178.
    EXPECT_EQ(MultiSeriesPlot::HoveredIndex(210.0f, 10.0f, 200.0f), 178);
    EXPECT_EQ(MultiSeriesPlot::HoveredIndex(500.0f, 10.0f, 200.0f), 178);

    float samples[MultiSeriesPlot::SampleCount] = {};
    samples[0] = 0.0f;
    samples[1] = 1.0f;   // above the scale: the top edge
    samples[2] = -1.0f;  // below it: the bottom edge
    samples[179] = 0.5f; // half way
    const auto get = [](const float* b, int i) { return b[i]; };
    // Screen y grows downwards, so 0 lands at 100, 1 at 0 and 0.5 at 50.
    const auto segments = MultiSeriesPlot::LineSegments(get, samples, 179, 0.0f, 1.0f, ImVec2(0, 0), ImVec2(179, 100));
    ASSERT_EQ(segments.size(), 179u);
    EXPECT_FLOAT_EQ(segments[0].from.y, 100.0f);
    EXPECT_FLOAT_EQ(segments[0].to.y, 0.0f);
    EXPECT_FLOAT_EQ(segments[1].to.y, 100.0f);
    EXPECT_NEAR(segments.back().to.x, 179.0f, 1e-3f);
    EXPECT_FLOAT_EQ(segments.back().to.y, 50.0f);
    EXPECT_EQ(segments.back().index, 178);

    // A narrow graph reads evenly spaced samples.
    EXPECT_EQ(MultiSeriesPlot::LineSegments(get, samples, 9, 0.0f, 1.0f, ImVec2(0, 0), ImVec2(10, 10)).size(), 9u);
}

class VisualizerWindow : public ::testing::Test
{
protected:
    void DrawBody() { DrawWindowAt(window, ImVec2(600, 300)); }

    void Draw() { ui.Step(); }

    ImGuiWindow* Window() const { return ImGui::FindWindowByName("Performance Visualizer"); }

    // The checkbox of series i.
    ImGuiID Box(std::size_t i) const
    {
        // The id is seeded by the series' position and then its name, so it changes if the list is
        // reordered.
        const ProfilerData& data = ProfilerData::Instance();
        const std::string id = "Active" + std::to_string(i);
        return ItemId(ImHashStr(id.c_str(), 0, Window()->ID), data.names[i]->c_str());
    }

    void Tick(std::size_t i)
    {
        ImVec2 at;
        ASSERT_TRUE(FindItem(ui, Window(), Box(i), at));
        ui.Click(at);
    }

    ImGuiHeadless ui;
    PerformanceVisualizer window{"Performance Visualizer", true};

    void SetUp() override
    {
        ui.draw = [this] { DrawBody(); };
    }
};

TEST_F(VisualizerWindow, TickedSeriesArePlottedWithTheirRecordedSamples)
{
    ProfilerData& data = ProfilerData::Instance();
    for (int i = 0; i < ProfilerData::SampleCount; ++i)
    {
        data.Record("Test Update", 0.01f);
        data.Record("Test Render", 0.02f);
    }
    Draw();
    ASSERT_EQ(data.names.size(), data.series.size());
    EXPECT_TRUE(data.enabledNames.empty()); // boxes only, no plot
    // Kept to compare with the frame after the tick, where the lines must add over 100 vertices.
    const int before = Window()->DrawList->VtxBuffer.Size;

    std::size_t render = 0;
    while (*data.names[render] != "Test Render")
        ++render;
    Tick(render);
    ASSERT_EQ(data.enabledNames.size(), 1u);
    EXPECT_STREQ(data.enabledNames[0], "Test Render");
    EXPECT_EQ(data.enabledBuffers[0][179], 0.02f);
    EXPECT_GT(Window()->DrawList->VtxBuffer.Size, before + 100); // the lines

    // Hovering the plot opens the tooltip of the hovered samples.
    ui.MoveMouse(ImVec2(300, 250));
    Draw();
    Draw();
    const ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
    ASSERT_NE(tooltip, nullptr);
    EXPECT_TRUE(tooltip->Active);

    // A new series lists them again with every box cleared.
    data.Record("Test Lifecycle", 0.001f);
    Draw();
    Draw();
    EXPECT_EQ(data.listedCount, data.series.size());
    EXPECT_TRUE(data.enabledNames.empty());
}
