#pragma once
// Draw calls and triangles of the frame being drawn and of the last whole
// one, per pass, for the frame benchmark and anyone weighing a frame's cost.
// Main thread only, like every GL call; counting is two additions a draw.
// With `timed` set, every pass also finishes its GL work and is timed (which
// slows the frame: for finding where a frame's time goes, not for its rate).
//
//     RenderStats::Begin(RenderStats::Shadow);
//     glDrawElements(...);  RenderStats::Count(indexCount / 3);
//     ...
//     RenderStats::EndFrame();  // last = this frame's counts
//     RenderStats::last[RenderStats::Scene].triangles;
#include <GL/glew.h>
#include <chrono>
#include <cstdint>

namespace RenderStats
{
enum Pass
{
    Shadow,     // the directional light's depth
    Reflection, // the water's reflection target
    Scene,      // sky, water, models, outlines, billboards, particles into the scene target
    Screen,     // the 2-D items and the copy to the window
    PassCount
};

struct Counts
{
    std::int64_t draws = 0;
    std::int64_t triangles = 0;
};

inline Pass current = Scene;
inline Counts frame[PassCount];
inline Counts last[PassCount];
inline bool timed = false;
inline double frameSeconds[PassCount] = {};
inline double lastSeconds[PassCount] = {};
inline std::chrono::steady_clock::time_point mark;

// Time from the previous mark to the end of the GL work issued since.
inline double Finish()
{
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(now - mark).count();
    mark = now;
    return s;
}

// The frame's drawing starts: what came before is nobody's.
inline void Start()
{
    if (timed)
        Finish();
    current = Scene;
}

inline void Begin(Pass pass)
{
    if (timed)
        frameSeconds[current] += Finish();
    current = pass;
}

inline void Count(std::int64_t triangles, std::int64_t draws = 1)
{
    frame[current].draws += draws;
    frame[current].triangles += triangles;
}

inline void EndFrame()
{
    if (timed)
        frameSeconds[current] += Finish();
    for (int p = 0; p < PassCount; ++p)
    {
        last[p] = frame[p];
        frame[p] = Counts{};
        lastSeconds[p] = frameSeconds[p];
        frameSeconds[p] = 0.0;
    }
    current = Scene;
}

inline Counts Total(const Counts (&counts)[PassCount])
{
    Counts t;
    for (const Counts& c : counts)
    {
        t.draws += c.draws;
        t.triangles += c.triangles;
    }
    return t;
}
} // namespace RenderStats
