// Frames per second over the scripted playthrough at 1600 x 900 (the shipped
// window size), and the process's peak memory: the route of the
// splash-to-credits test (tests/playthrough/Route.h), from the splash through
// the main menu's screens and questions, a new game's first day, the second
// day, saving, quitting and loading, the town's stages to the credits and
// quitting from the main menu, played once through the keyboard. Each
// frame's real duration is measured around the program's frame; the game
// itself runs on the stepped clock, so the route is the same at any speed.
// Should the route break, the failures are printed, no figures are given and
// the program exits with 1.
//
//     LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy HEARTHWICK_NO_MESSAGEBOX=1
//     xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_playthrough
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "tests/playthrough/FirstDay.h"
#include "tests/playthrough/Player.h"
#include "tests/playthrough/Route.h"

namespace
{
bool routeBroke = false;

double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

struct Rates
{
    double min = 0.0;
    double median = 0.0;
};

Rates FramesPerSecond(std::vector<double> frames)
{
    if (frames.empty())
        return {};
    std::sort(frames.begin(), frames.end());
    return {1.0 / frames.back(), 1.0 / frames[frames.size() / 2]};
}

void Report(const std::string& phase, const std::vector<double>& frames)
{
    const Rates r = FramesPerSecond(frames);
    std::fprintf(stderr, "%-40s %6zu frames  fps min %7.2f  median %7.2f  peak %5.0f MiB\n", phase.c_str(),
                 frames.size(), r.min, r.median, PeakMiB());
}

void Playthrough(benchmark::State& state)
{
    const std::vector<Route::Phase>& route = Route::FromTheSplashToTheCredits();
    std::vector<double> all;
    for (auto _ : state)
    {
        // The first phase also holds the program's first frame.
        std::vector<std::vector<double>> frames(route.size());
        Player player;
        player.frameSeconds = &frames.front();
        player.waitForRefresh = true;
        FirstDay::Start(player, 1600, 900);
        if (::testing::Test::HasFailure())
        {
            // The program may not have come up: nothing to shut down.
            std::fprintf(stderr, "THE ROUTE BROKE at the start (see the failures above): no figures\n");
            routeBroke = true;
            state.SkipWithError("the playthrough did not start");
            return;
        }
        std::string broken;
        for (std::size_t i = 0; i < route.size() && broken.empty(); ++i)
        {
            player.frameSeconds = &frames[i];
            route[i].play(player);
            if (::testing::Test::HasFailure())
                broken = route[i].name;
            else
                Report(route[i].name, frames[i]);
        }
        player.frameSeconds = nullptr;
        if (broken.empty() && !Player::ErrorFileText().empty())
            broken = "the error file: " + Player::ErrorFileText();
        player.EndRun();
        if (!broken.empty())
        {
            std::fprintf(stderr, "THE ROUTE BROKE in %s (see the failures above): no figures\n", broken.c_str());
            routeBroke = true;
            state.SkipWithError("the playthrough's route broke");
            return;
        }
        for (const auto& phase : frames)
            all.insert(all.end(), phase.begin(), phase.end());
    }
    Report("the whole route", all);
    const Rates r = FramesPerSecond(all);
    state.counters["frames"] = static_cast<double>(all.size());
    state.counters["fps_min"] = r.min;
    state.counters["fps_median"] = r.median;
    state.counters["peak_MiB"] = PeakMiB();
}

BENCHMARK(Playthrough)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
} // namespace

// Our own main, so that a broken route fails the run.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return routeBroke ? 1 : 0;
}
