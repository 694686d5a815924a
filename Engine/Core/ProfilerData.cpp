/*
 * Stores scope timings in sliding sample windows: ProfileScope reads the clock when built and when
 * destroyed, and records the difference.
 */
#include "Engine/Core/ProfilerData.h"

#include <algorithm>

#include "Engine/Core/FrameClock.h"

namespace
{
std::int64_t Now()
{
    return FrameClock::timeSource ? FrameClock::timeSource() : FrameClock::NowNanoseconds();
}
} // namespace

ProfilerData& ProfilerData::Instance()
{
    static ProfilerData data;
    return data;
}

ProfilerData::Series& ProfilerData::GetSeries(const std::string& name)
{
    return series[name];
}

void ProfilerData::Record(Series& target, float seconds)
{
    // The ranges overlap, but copying forward to a lower index reads each sample before it is
    // overwritten.
    std::copy(target.samples.begin() + 1, target.samples.end(), target.samples.begin());
    target.samples.back() = seconds;
}

void ProfilerData::RebuildEnabled()
{
    const int count = static_cast<int>(std::count(enabled.begin(), enabled.end(), true));
    enabledCount = count;
    if (static_cast<std::size_t>(count) == enabledNames.size())
        return;
    enabledNames.clear();
    enabledBuffers.clear();
    for (std::size_t i = 0; i < enabled.size(); ++i)
        if (enabled[i])
        {
            // These pointers stay valid because the map's keys neither move nor get removed.
            enabledNames.push_back(names[i]->c_str());
            enabledBuffers.push_back(buffers[i]);
        }
}

ProfileScope::ProfileScope(ProfilerData::Series& timed) : series(timed), start(Now())
{}

ProfileScope::~ProfileScope()
{
    // Subtracted as integers and divided as double, so float rounding comes last: 16,000,000 ns
    // gives 0.016.
    ProfilerData::Record(series, static_cast<float>(static_cast<double>(Now() - start) / 1e9));
}
