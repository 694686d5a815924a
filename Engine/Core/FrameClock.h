#pragma once
#include <cstdint>

// Measures each frame and turns it into the time step the game advances by.
// Written on the main thread only; workers read it during the update passes.
class FrameClock
{
public:
    static constexpr double MaxFrameTime = 0.064;

    static FrameClock& Instance();

    // Start of the frame's work, after that frame's level change.
    void BeginFrame();
    // After the buffer swap (and on the quit path): computes the steps the
    // next frame uses.
    void EndFrame();

    // The same with an explicit time in nanoseconds of the monotonic clock.
    void BeginFrameAt(std::int64_t nowNs);
    void EndFrameAt(std::int64_t nowNs);

    // Monotonic time in nanoseconds, converted without overflow.
    static std::int64_t NowNanoseconds();
    // Where BeginFrame and EndFrame read the time; null is NowNanoseconds.
    // Tests and tools that step frames by hand install their own.
    static inline std::int64_t (*timeSource)() = nullptr;
    static std::int64_t ToNanoseconds(std::int64_t counter, std::int64_t frequency);

    double m_dt = 0.0;         // real step of the last frame, at most MaxFrameTime
    double m_scaledTime = 0.0; // sum of all scaled steps
    double m_scaledDt = 0.0;   // m_timeScale * m_dt, 0 while paused
    double m_timeScale = 1.0;
    bool m_paused = false;
    std::int64_t m_frameStart = 0;

private:
    FrameClock() = default;
};
