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
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <vector>

#include "tests/playthrough/LaterPhases.h"
#include "tests/playthrough/NewGame.h"
#include "tests/playthrough/Player.h"

namespace
{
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
        // Each phase ends early on a failure; the frames so far still count.
        NewGame::ToTheTown(player);
        if (!::testing::Test::HasFatalFailure())
            NewGame::IntoTheKitchen(player);
        if (!::testing::Test::HasFatalFailure())
            NewGame::ToBedAndTheNextMorning(player);
        if (!::testing::Test::HasFatalFailure())
            LaterPhases::SaveQuitAndLoad(player);
        if (!::testing::Test::HasFatalFailure())
            LaterPhases::RaiseTheTownToTheCredits(player);
        if (::testing::Test::HasFailure())
            state.SkipWithError("the route did not go through; see the failures above");
        player.frameSeconds = nullptr;
        player.EndRun();
    }
    if (frames.empty())
        return;
    std::sort(frames.begin(), frames.end());
    const double slowest = frames.back();
    const double median = frames[frames.size() / 2];
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["fps_min"] = slowest > 0 ? 1.0 / slowest : 0.0;
    state.counters["fps_median"] = median > 0 ? 1.0 / median : 0.0;
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

BENCHMARK(Playthrough)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
} // namespace
