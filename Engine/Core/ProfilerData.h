#pragma once
// Timing series for the editor's performance plot. Each named series keeps
// its last SampleCount samples in seconds, the oldest at index 0 and the
// newest at the end, so a plot drawn left to right scrolls to the left.
//
//     {
//         ProfileScope scope(ProfilerData::Instance().GetSeries("Render"));
//         graphics.Render();
//     }
//
// What must stay true: series are only ever added, never removed or renamed,
// and a series' samples never move (the plot keeps pointers into them
// between its rebuilds). Main thread only: recording and drawing never
// overlap.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class ProfilerData
{
public:
    static constexpr int SampleCount = 180;

    struct Series
    {
        std::array<float, SampleCount> samples{};
    };

    static ProfilerData& Instance();

    // The series of that name, created (all samples 0) on first use.
    Series& GetSeries(const std::string& name);
    // Shifts the series' samples one place to the left and puts the new one last.
    static void Record(Series& series, float seconds);
    void Record(const std::string& name, float seconds) { Record(GetSeries(name), seconds); }

    // Recounts the enabled flags and, when the count changed, refills the
    // enabled names and buffers from the flags in index order.
    void RebuildEnabled();

    // Node-based: a series keeps its address however many are added.
    std::unordered_map<std::string, Series> series;
    // The listed series in the table's iteration order as of the last relist,
    // with their checkbox states.
    std::vector<const std::string*> names;
    std::vector<const float*> buffers;
    std::vector<bool> enabled;
    std::size_t listedCount = 0;
    std::vector<const char*> enabledNames;
    std::vector<const float*> enabledBuffers;
    int enabledCount = 0;

private:
    ProfilerData() = default;
};

// Times the enclosing scope into one series, by FrameClock's time source.
class ProfileScope
{
public:
    explicit ProfileScope(ProfilerData::Series& series);
    ~ProfileScope();
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    ProfilerData::Series& series;
    std::int64_t start;
};
