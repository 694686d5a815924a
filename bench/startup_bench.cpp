// The game's start-up: from nothing to the first drawn frame of the splash
// level, with every model, texture, sprite sheet, font, sound and database
// loaded. Needs a display (run it under xvfb-run) and the generated Assets/.
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/Application.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Game/GameSystems.h"

namespace
{
namespace fs = std::filesystem;

// A game folder whose configuration starts on the splash level, sharing the
// source tree's data and assets.
bool PrepareFolder()
{
    const fs::path src = HW_SOURCE_DIR, dir = fs::temp_directory_path() / "hw_startup_bench";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir / "Config", ec);
    for (const char* shared : {"Data", "Assets"})
        fs::create_directory_symlink(src / shared, dir / shared, ec);
    fs::copy_file(src / "Config/KeyBindings.xml", dir / "Config/KeyBindings.xml", ec);
    std::ofstream(dir / "Config/Config.xml")
        << "<?xml version=\"1.0\"?>\n<Config><Windows><Window_Width Value=\"1280\" /><Window_Height "
           "Value=\"720\" /><Fullscreen Value=\"0\" /></Windows><Game StartLevel=\"Splash\" /></Config>\n";
    fs::current_path(dir, ec);
    return !ec && fs::is_directory(dir / "Assets/Models");
}

void StartUpToTheSplash(benchmark::State& state)
{
    if (!PrepareFolder())
    {
        state.SkipWithError("no generated Assets/ to start with");
        return;
    }
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        Application& app = Application::Instance();
        GameSystems::Install();
        if (!app.Init())
        {
            state.SkipWithError("no window or GL context");
            return;
        }
        app.BeginRun();
        app.RunFrame(); // the start level becomes current
        app.RunFrame(); // and is drawn
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        state.counters["models"] = double(GraphicsSystem::Instance().models.size());
        state.counters["sounds"] = double(AudioManager::Instance().soundNames.size());
        app.EndRun();
        app.Shutdown();
    }
}
} // namespace

// One start per process: the application is a singleton that starts once.
BENCHMARK(StartUpToTheSplash)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
