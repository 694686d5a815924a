// The shipped levels: building each one from its files (time, entities, and
// the ratios to a bare pugixml parse of the same files and to a parse and
// walk of them), and the frames per
// second of each under the real window at 1600 x 900, with the default shadow
// map and with a 2048 one. The whole program runs in a copy of the game's
// folder; the level list is Data/Levels of the repository.
//
//     xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_shippedlevels
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Graphics/Frame/ShadowMap.h"
#include "Engine/Registration/AssetPaths.h"
#include "Game/GameController.h"
#include "bench/BenchLevel.h"
#include "bench/GameRun.h"
#include "tests/support/GameFolder.h"

namespace
{
constexpr int kDefaultShadow = 8192;

bool Start(benchmark::State& state, const std::string& firstLevel)
{
    return GameRun::Start(state, {"shippedlevels_bench", firstLevel});
}

std::size_t Entities(const Level& level)
{
    std::size_t n = 0;
    for (const Scene& scene : level.scenes)
        n += scene.EntityCount();
    return n;
}

// The files the engine reads for a level: its level file and its scene files.
std::vector<std::string> LevelFiles(const std::string& level)
{
    std::vector<std::string> files = {LevelsFolder + level + FileExtension};
    pugi::xml_document doc;
    if (doc.load_file(files[0].c_str()))
        for (pugi::xml_node s : doc.child("Level").children())
            if (s.type() == pugi::node_element)
                files.push_back(ScenesFolder + level + "_" + s.name() + FileExtension);
    return files;
}

// Build, parse and parse-and-walk side by side in every iteration, so that a
// busy machine slows the three alike; each figure is its fastest run.
void LoadLevel(benchmark::State& state, const std::string& level)
{
    if (!Start(state, level))
        return;
    const std::vector<std::string> files = LevelFiles(level);
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };
    std::size_t entities = 0;
    double build = 1e9, parse = 1e9, walk = 1e9;
    for (auto _ : state)
    {
        auto t = Clock::now();
        Level* built = Application::BuildLevel(level);
        build = std::min(build, since(t));
        entities = Entities(*built);
        built->Destroy();
        t = Clock::now();
        for (const std::string& f : files)
        {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_file(f.c_str()));
        }
        parse = std::min(parse, since(t));
        t = Clock::now();
        benchmark::DoNotOptimize(BenchLevel::ParseAndWalk(files));
        walk = std::min(walk, since(t));
    }
    state.counters["entities"] = static_cast<double>(entities);
    state.counters["build_ms"] = build * 1000.0;
    state.counters["pugixml_ms"] = parse * 1000.0;
    state.counters["parse_walk_ms"] = walk * 1000.0;
    state.counters["ratio"] = build / parse;
    state.counters["ratio_to_walk"] = build / walk;
}

void RunLevel(benchmark::State& state, const std::string& level)
{
    if (!Start(state, level))
        return;
    Application& app = Application::Instance();
    ShadowMap& shadow = ShadowMap::Instance();
    const int size = static_cast<int>(state.range(0));
    if (shadow.mapSize != size)
    {
        shadow.mapSize = size;
        shadow.Init();
    }
    // Entering the level again also sets up its shadow box for the new map.
    GameController::Instance().ChangeLevel(level);
    for (int i = 0; i < 5; ++i)
        app.RunFrame();
    GameRun::Frames(state);
    state.SetLabel(app.m_currentLevel ? app.m_currentLevel->name : "");
}

// Every load first, then every level at one shadow-map size, then at the
// other: the map is made again only twice.
const bool registered = [] {
    const std::vector<std::string> levels = GameFolder::ShippedLevels();
    for (const std::string& level : levels)
        benchmark::RegisterBenchmark(("Load/" + level).c_str(), LoadLevel, level)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(60);
    // A frame with the default map takes long under a software renderer.
    for (const auto& [size, frames] : {std::pair{kDefaultShadow, 10}, std::pair{2048, 60}})
        for (const std::string& level : levels)
            benchmark::RegisterBenchmark(("Frames/" + level).c_str(), RunLevel, level)
                ->Arg(size)
                ->Iterations(frames)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    return true;
}();
} // namespace
