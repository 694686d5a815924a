// The shipped levels: building each one from its files (time, entities, and
// the ratio to a bare pugixml parse of the same files), and the frames per
// second of each under the real window at 1600 x 900, with the default shadow
// map and with a 2048 one. The whole program runs in a copy of the game's
// folder; the level list is Data/Levels of the repository.
//
//     xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_shippedlevels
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

void LoadLevel(benchmark::State& state, const std::string& level)
{
    if (!Start(state, level))
        return;
    std::size_t entities = 0;
    double buildSeconds = 0;
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        Level* built = Application::BuildLevel(level);
        buildSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        entities = Entities(*built);
        built->Destroy();
    }
    // The same files, only parsed.
    const std::vector<std::string> files = LevelFiles(level);
    const int parses = 50;
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < parses; ++i)
        for (const std::string& f : files)
        {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_file(f.c_str()));
        }
    const double parseSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / parses;
    const double perBuild = buildSeconds / static_cast<double>(state.iterations());
    state.counters["entities"] = static_cast<double>(entities);
    state.counters["build_ms"] = perBuild * 1000.0;
    state.counters["pugixml_ms"] = parseSeconds * 1000.0;
    state.counters["ratio"] = parseSeconds > 0 ? perBuild / parseSeconds : 0.0;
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
            ->Iterations(20);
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
