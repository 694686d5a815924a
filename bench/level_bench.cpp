// Level loading and the running update on a generated level of 10,000
// entities (transform, hierarchy, script): trees of one root and nine children.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <thread>

#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/UpdateOrder.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Platform/Clock.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "bench/BenchLevel.h"

namespace
{
void PrepareFiles()
{
    BenchLevel::Prepare(10000);
}

Level* LoadBench()
{
    return BenchLevel::Load("Bench");
}
} // namespace

namespace
{
std::size_t ParseAndWalk()
{
    return BenchLevel::ParseAndWalk({"Data/Levels/Bench.xml", "Data/Scenes/Bench_Main.xml"});
}
} // namespace

static void BM_LoadLevel10k(benchmark::State& state)
{
    PrepareFiles();
    for (auto _ : state)
    {
        Level* level = LoadBench();
        benchmark::DoNotOptimize(level);
        state.PauseTiming();
        level->Destroy();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLevel10k)->Unit(benchmark::kMillisecond);

// What loading cannot go below: parsing the level's two files with pugixml
// and visiting every element and attribute, each value read as a number.
static void BM_ParseLevelFiles10k(benchmark::State& state)
{
    PrepareFiles();
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseAndWalk());
}
BENCHMARK(BM_ParseLevelFiles10k)->Unit(benchmark::kMillisecond);

// Parse, load and destruction side by side, so that a busy machine slows
// all three alike: the fastest of each over the iterations, and the ratios.
static void BM_LoadParseDestroyRatios(benchmark::State& state)
{
    PrepareFiles();
    using Clock = std::chrono::steady_clock;
    double parse = 1e9, load = 1e9, destroy = 1e9;
    auto seconds = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ParseAndWalk());
        const auto t1 = Clock::now();
        Level* level = LoadBench();
        const auto t2 = Clock::now();
        level->Destroy();
        const auto t3 = Clock::now();
        parse = std::min(parse, seconds(t0, t1));
        load = std::min(load, seconds(t1, t2));
        destroy = std::min(destroy, seconds(t2, t3));
    }
    state.counters["parse_ms"] = parse * 1e3;
    state.counters["load_ms"] = load * 1e3;
    state.counters["destroy_ms"] = destroy * 1e3;
    state.counters["load_per_parse"] = load / parse;
    state.counters["destroy_per_load"] = destroy / load;
}
BENCHMARK(BM_LoadParseDestroyRatios)->Unit(benchmark::kMillisecond)->Iterations(30);

static void BM_DestroyLevel10k(benchmark::State& state)
{
    PrepareFiles();
    for (auto _ : state)
    {
        state.PauseTiming();
        Level* level = LoadBench();
        state.ResumeTiming();
        level->Destroy();
    }
}
BENCHMARK(BM_DestroyLevel10k)->Unit(benchmark::kMillisecond);

// 1,000 running frames (update order and lifecycle pass) per iteration.
static void BM_RunningUpdate1000Frames(benchmark::State& state)
{
    PrepareFiles();
    const unsigned workers = static_cast<unsigned>(state.range(0));
    Dispatcher::Instance().Stop();
    Dispatcher::Instance().Init(workers);
    UpdateOrderDetails::HardwareThreads = workers;
    Level* level = LoadBench();
    level->Start();
    FrameClock::Instance().m_scaledDt = 0.016;
    for (auto _ : state)
        for (int frame = 0; frame < 1000; ++frame)
        {
            UpdateOrderDetails::Update(ActiveSceneList::Instance());
            level->ProcessLifecycle();
        }
    level->Stop();
    level->Destroy();
    state.counters["workers"] = workers;
}
BENCHMARK(BM_RunningUpdate1000Frames)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(static_cast<int>(Platform::HardwareThreadCount()))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

namespace
{
// Time between the beginning and the end of every pass that runs on the
// main thread, summed per pass.
std::thread::id mainThread;
std::map<const char*, std::chrono::steady_clock::time_point> passBegins;
std::map<std::string, double> passSeconds;

void TimePass(const char* name, UpdateOrderDetails::PassPhase phase, std::size_t)
{
    if (std::this_thread::get_id() != mainThread)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (phase == UpdateOrderDetails::PassPhase::Begin)
        passBegins[name] = now;
    else if (phase == UpdateOrderDetails::PassPhase::End)
        passSeconds[name] += std::chrono::duration<double>(now - passBegins[name]).count();
}
} // namespace

// The running update's passes one by one (microseconds per frame, as seen
// from the main thread); the rest of a frame is the background passes'
// waits and the steps between passes.
static void BM_RunningUpdatePasses(benchmark::State& state)
{
    PrepareFiles();
    const unsigned workers = static_cast<unsigned>(state.range(0));
    Dispatcher::Instance().Stop();
    Dispatcher::Instance().Init(workers);
    UpdateOrderDetails::HardwareThreads = workers;
    Level* level = LoadBench();
    level->Start();
    FrameClock::Instance().m_scaledDt = 0.016;
    mainThread = std::this_thread::get_id();
    passSeconds.clear();
    int frames = 0;
    UpdateOrderDetails::Observer = &TimePass;
    for (auto _ : state)
    {
        UpdateOrderDetails::Update(ActiveSceneList::Instance());
        level->ProcessLifecycle();
        ++frames;
    }
    UpdateOrderDetails::Observer = nullptr;
    level->Stop();
    level->Destroy();
    for (const auto& [name, seconds] : passSeconds)
        state.counters[name] = 1e6 * seconds / frames;
    state.counters["workers"] = workers;
}
BENCHMARK(BM_RunningUpdatePasses)
    ->Arg(1)
    ->Arg(8)
    ->Arg(static_cast<int>(Platform::HardwareThreadCount()))
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000);

// The shipped levels built without a window (no models, textures or sounds
// loaded: what the build itself costs), beside a parse and walk of the same
// files: the fastest of each over the iterations, and their ratio. Run it
// under callgrind for counts that no load on the machine changes.
static void BM_ShippedLevelsWithoutAWindow(benchmark::State& state, const std::string& name)
{
    static const bool started = [] {
        std::filesystem::current_path(HW_SOURCE_DIR);
        ScriptRegistry::RegisterAll();
        Factory::Instance().Init();
        TagRegistry::Instance().Load();
        return true;
    }();
    (void)started;
    std::vector<std::string> files = {"Data/Levels/" + name + ".xml"};
    pugi::xml_document levelFile;
    levelFile.load_file(files[0].c_str());
    for (pugi::xml_node scene : levelFile.child("Level").children())
        if (scene.type() == pugi::node_element)
            files.push_back("Data/Scenes/" + name + "_" + scene.name() + ".xml");
    using Clock = std::chrono::steady_clock;
    double parse = 1e9, build = 1e9;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(BenchLevel::ParseAndWalk(files));
        const auto t1 = Clock::now();
        Level* level = BenchLevel::Load(name);
        const auto t2 = Clock::now();
        level->Destroy();
        parse = std::min(parse, std::chrono::duration<double>(t1 - t0).count());
        build = std::min(build, std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["parse_walk_ms"] = parse * 1e3;
    state.counters["build_ms"] = build * 1e3;
    state.counters["ratio_to_walk"] = build / parse;
}
BENCHMARK_CAPTURE(BM_ShippedLevelsWithoutAWindow, Exterior, std::string("Exterior"))->Iterations(40);
BENCHMARK_CAPTURE(BM_ShippedLevelsWithoutAWindow, ExteriorZone1, std::string("ExteriorZone1"))->Iterations(40);
BENCHMARK_CAPTURE(BM_ShippedLevelsWithoutAWindow, ExteriorZone4, std::string("ExteriorZone4"))->Iterations(40);
BENCHMARK_CAPTURE(BM_ShippedLevelsWithoutAWindow, Interior, std::string("Interior"))->Iterations(40);
BENCHMARK_CAPTURE(BM_ShippedLevelsWithoutAWindow, MainMenu, std::string("MainMenu"))->Iterations(40);
