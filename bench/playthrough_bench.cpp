// Frames per second over the scripted playthrough at 1600 x 900 (the shipped
// window size), and the process's peak memory: the route of tests/playthrough
// from the main menu through a new game, the town, the kitchen, a night,
// saving, quitting and loading, the farm and the town's stages to the
// credits, played once through the keyboard. Each frame's real duration is
// measured around the program's frame; the game itself runs on the stepped
// clock, so the route is the same at any speed.
//
//     LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
//     xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_playthrough
#include <algorithm>
#include <cstdio>
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <utility>
#include <vector>

#include "tests/playthrough/LaterPhases.h"
#include "tests/playthrough/NewGame.h"
#include "tests/playthrough/Player.h"

namespace
{
struct Figures
{
    double fpsMin = 0.0;
    double fpsMedian = 0.0;
    double peakMiB = 0.0;
};

Figures Measure(std::vector<double> frames)
{
    Figures f;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    f.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (frames.empty())
        return f;
    std::sort(frames.begin(), frames.end());
    f.fpsMin = 1.0 / frames.back();
    f.fpsMedian = 1.0 / frames[frames.size() / 2];
    return f;
}

// The figures so far, after each phase: a long run shows where it stands.
void Report(const char* phase, const std::vector<double>& frames)
{
    const Figures f = Measure(frames);
    std::fprintf(stderr, "after %s: %zu frames, fps min %.2f median %.2f, peak %.0f MiB\n", phase, frames.size(),
                 f.fpsMin, f.fpsMedian, f.peakMiB);
}

void Playthrough(benchmark::State& state)
{
    std::vector<double> frames;
    for (auto _ : state)
    {
        Player player;
        player.Folder().Configure("MainMenu", 1600, 900);
        if (!player.Start())
        {
            state.SkipWithError("no window or GL context");
            return;
        }
        player.frameSeconds = &frames;
        player.BeginRun();
        // A failed phase ends the route; the frames so far still count.
        const std::pair<const char*, void (*)(Player&)> phases[] = {
            {"the intro", NewGame::ToTheTown},
            {"the walk through the town", NewGame::IntoTheKitchen},
            {"the night", NewGame::ToBedAndTheNextMorning},
            {"saving and loading", LaterPhases::SaveQuitAndLoad},
            {"the credits", LaterPhases::RaiseTheTownToTheCredits},
        };
        for (const auto& [name, phase] : phases)
        {
            if (::testing::Test::HasFatalFailure())
                break;
            phase(player);
            Report(name, frames);
        }
        if (::testing::Test::HasFailure())
            state.SkipWithError("the route did not go through; see the failures above");
        player.frameSeconds = nullptr;
        player.EndRun();
    }
    const Figures f = Measure(frames);
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["fps_min"] = f.fpsMin;
    state.counters["fps_median"] = f.fpsMedian;
    state.counters["peak_MiB"] = f.peakMiB;
}

BENCHMARK(Playthrough)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
} // namespace
