/*
 * Brackets each frame with two time readings and derives the real and scaled steps from them; the
 * order matters, because the end reading is measured against the stored start.
 */
#include "Engine/Core/FrameClock.h"

#include <algorithm>

#include "Engine/Platform/Clock.h"

FrameClock& FrameClock::Instance()
{
    static FrameClock clock;
    return clock;
}

std::int64_t FrameClock::ToNanoseconds(std::int64_t counter, std::int64_t frequency)
{
    constexpr std::int64_t kNs = 1000000000;
    // Whole seconds are split off so the multiplication stays small: counter 25 at frequency 10
    // gives 2 s plus 5 * kNs / 10, or 2500000000 ns.
    return (counter / frequency) * kNs + (counter % frequency) * kNs / frequency;
}

std::int64_t FrameClock::NowNanoseconds()
{
    return ToNanoseconds(Platform::PerformanceCounter(), Platform::PerformanceFrequency());
}

void FrameClock::BeginFrame()
{
    BeginFrameAt(timeSource ? timeSource() : NowNanoseconds());
}

void FrameClock::EndFrame()
{
    EndFrameAt(timeSource ? timeSource() : NowNanoseconds());
}

void FrameClock::BeginFrameAt(std::int64_t nowNs)
{
    m_frameStart = nowNs;
}

void FrameClock::EndFrameAt(std::int64_t nowNs)
{
    const double elapsed = static_cast<double>(nowNs - m_frameStart) / 1000000000.0;
    m_dt = std::min(MaxFrameTime, elapsed);
    m_scaledDt = m_paused ? 0.0 : m_timeScale * m_dt;
    m_scaledTime += m_scaledDt;
}
