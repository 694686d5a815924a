// The game's start-up, to the first drawn frame of the splash level with every
// model, texture, sprite sheet, font, sound and database loaded:
// - ExecToTheSplashFirstFrame: from the exec of a fresh process (this program
//   again, which links what the game links and starts as the game's entry
//   does) to the end of that frame's buffer swap, several starts in a row;
// - StartUpToTheSplash: the same within this process, from Application::Init.
// Both run in a game folder with the shipped configuration (1600 x 900, the
// splash first). Needs a display (run it under xvfb-run) and the generated
// Assets/.
//
//     xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_startup
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Editor/EditorDriver.h"
#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/Application.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Game/GameSystems.h"

namespace
{
namespace fs = std::filesystem;
constexpr const char* kChildFlag = "--start-to-the-first-frame";

std::int64_t MonotonicNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A game folder with the shipped configuration, sharing the source tree's
// data and assets; it becomes the working directory.
bool PrepareFolder()
{
    const fs::path src = HW_SOURCE_DIR, dir = fs::temp_directory_path() / "hw_startup_bench";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    fs::copy(src / "Config", dir / "Config", fs::copy_options::recursive, ec);
    for (const char* shared : {"Data", "Assets"})
        fs::create_directory_symlink(src / shared, dir / shared, ec);
    fs::current_path(dir, ec);
    return !ec && fs::is_directory(dir / "Assets/Models");
}

// The entry point's start, then the first frame: the splash becomes current
// and is drawn.
bool StartAndDrawTheFirstFrame()
{
    Application& app = Application::Instance();
    GameSystems::Install();
    EditorDriver::Install();
    if (!app.Init())
        return false;
    app.BeginRun();
    app.RunFrame();
    return true;
}

// The child's whole life: start, report when it entered main and when its
// first frame ended on the pipe, and leave without the shutdown, which is not
// measured.
[[noreturn]] void Child(int pipe)
{
    const std::int64_t entered = MonotonicNanoseconds();
    const bool drawn = StartAndDrawTheFirstFrame();
    const std::int64_t times[2] = {entered, drawn ? MonotonicNanoseconds() : -1};
    (void)!write(pipe, times, sizeof times);
    std::_Exit(drawn ? 0 : 1);
}

struct StartTimes
{
    double toMain = -1.0;  // exec, loading and static initialisation
    double toFrame = -1.0; // the whole start, to the end of the first frame
};

// One exec of this program as a child; negative times when it drew no frame.
StartTimes TimeOneStart()
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const std::string fd = std::to_string(fds[1]);
    const std::int64_t before = MonotonicNanoseconds();
    const pid_t child = fork();
    if (child == 0)
    {
        close(fds[0]);
        char self[] = "/proc/self/exe";
        char flag[64];
        std::snprintf(flag, sizeof flag, "%s", kChildFlag);
        std::vector<char> fdText(fd.begin(), fd.end());
        fdText.push_back('\0');
        char* argv[] = {self, flag, fdText.data(), nullptr};
        execv(self, argv);
        std::_Exit(127);
    }
    close(fds[1]);
    std::int64_t times[2] = {-1, -1};
    const bool got = read(fds[0], times, sizeof times) == static_cast<ssize_t>(sizeof times);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got || times[1] < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {static_cast<double>(times[0] - before) * 1e-9, static_cast<double>(times[1] - before) * 1e-9};
}

void ExecToTheSplashFirstFrame(benchmark::State& state)
{
    if (!PrepareFolder())
    {
        state.SkipWithError("no generated Assets/ to start with");
        return;
    }
    std::vector<double> starts, toMain;
    for (auto _ : state)
    {
        const StartTimes times = TimeOneStart();
        if (times.toFrame < 0.0)
        {
            state.SkipWithError("the child did not draw its first frame (no display?)");
            return;
        }
        state.SetIterationTime(times.toFrame);
        starts.push_back(times.toFrame);
        toMain.push_back(times.toMain);
    }
    std::sort(starts.begin(), starts.end());
    std::sort(toMain.begin(), toMain.end());
    state.counters["median_ms"] = starts[starts.size() / 2] * 1e3;
    state.counters["fastest_ms"] = starts.front() * 1e3;
    state.counters["to_main_median_ms"] = toMain[toMain.size() / 2] * 1e3;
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
        if (!StartAndDrawTheFirstFrame())
        {
            state.SkipWithError("no window or GL context");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        state.counters["models"] = double(GraphicsSystem::Instance().models.size());
        state.counters["sounds"] = double(AudioManager::Instance().soundNames.size());
        Application::Instance().EndRun();
        Application::Instance().Shutdown();
    }
}
} // namespace

BENCHMARK(ExecToTheSplashFirstFrame)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
// One start per process: the application is a singleton that starts once.
BENCHMARK(StartUpToTheSplash)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kChildFlag) == 0)
        Child(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
