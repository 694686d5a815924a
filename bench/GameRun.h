#pragma once
// The whole program for the benchmarks that run real frames: started once,
// in a copy of the game's folder, at a first level under the real window at
// 1600 x 900, with game time stepped a 60th of a second a frame whatever the
// frame costs; shut down at exit.

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "tests/support/GameFolder.h"

namespace GameRun
{
inline std::int64_t SteppedTime()
{
    static std::int64_t now = 0;
    return now += 1000000000 / 60;
}

struct Options
{
    std::string folderTag;  // names the copied game folder
    std::string firstLevel; // the start level written into its Config.xml
    int firstFrames = 1;    // frames run once started
    void (*beforeInit)() = nullptr;
};

struct Game
{
    GameFolder folder;
    bool started = false;

    explicit Game(const Options& options) : folder(options.folderTag)
    {
        folder.Configure(options.firstLevel, 1600, 900);
        FrameClock::timeSource = &SteppedTime;
        GameWindow::Instance().minimiseOnFocusLoss = false;
        if (options.beforeInit)
            options.beforeInit();
        started = Application::Instance().Init();
        if (!started)
            return;
        Application::Instance().BeginRun();
        for (int i = 0; i < options.firstFrames; ++i)
            Application::Instance().RunFrame();
    }
    ~Game()
    {
        if (!started)
            return;
        Application::Instance().EndRun();
        Application::Instance().Shutdown();
    }
};

inline std::unique_ptr<Game>& TheGame()
{
    static std::unique_ptr<Game> game;
    return game;
}

// Starts the program on first use; false, with the benchmark skipped, when
// there is no window or GL context.
inline bool Start(benchmark::State& state, const Options& options)
{
    if (!TheGame())
    {
        TheGame() = std::make_unique<Game>(options);
        // Shut down before the engine's singletons, made during start-up, go.
        std::atexit([] { TheGame().reset(); });
    }
    if (!TheGame()->started)
        state.SkipWithError("no window or GL context");
    return TheGame()->started;
}

// The benchmark's iterations as whole frames, counted as frames per second.
inline void Frames(benchmark::State& state)
{
    Application& app = Application::Instance();
    for (auto _ : state)
        app.RunFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
} // namespace GameRun
