// The script update pass on the generated 100,000-entity level, in one chunk,
// with the scripts' update hints set and cleared in alternate rounds of six
// frames, so that the machine's load reaches both alike. "script_on_us" and
// "script_off_us" are the pass's median time per frame with and without the
// hints, "off_over_on" the median over rounds of the ratio (above 1: the
// hints pay), "frame_*_us" the whole update's.
//
//     build/bench/bench_scripthints
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>

#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/UpdateOrder.h"
#include "Engine/Entity/ComponentPool.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "bench/BenchLevel.h"

namespace
{
using Clock = std::chrono::steady_clock;
Clock::time_point passBegan;
double scriptSeconds = 0.0;

void Observe(const char* name, UpdateOrderDetails::PassPhase phase, std::size_t)
{
    if (std::strcmp(name, "ScriptComponent::Update") != 0)
        return;
    if (phase == UpdateOrderDetails::PassPhase::Begin)
        passBegan = Clock::now();
    else if (phase == UpdateOrderDetails::PassPhase::End)
        scriptSeconds += std::chrono::duration<double>(Clock::now() - passBegan).count();
}

void ScriptHints(benchmark::State& state)
{
    Level* level = BenchLevel::Load(BenchLevel::Prepare(100000));
    level->Start();
    FrameClock::Instance().m_scaledDt = 0.016;
    Dispatcher::Instance().Init(1);
    const unsigned threads = UpdateOrderDetails::HardwareThreads;
    UpdateOrderDetails::HardwareThreads = 1;
    // The scripts set their hints in Start, which the first frames run.
    for (int i = 0; i < 20; ++i)
        BenchLevel::Frame(*level);
    std::vector<Script*> scripts;
    std::vector<const void*> hints;
    ComponentPool<ScriptComponent>::Instance().ForEachLive([&](const Handle& h) {
        for (const auto& [id, entry] : h.Get<ScriptComponent>()->Scripts())
        {
            scripts.push_back(entry.script);
            hints.push_back(entry.script->updateHint);
        }
    });
    auto useHints = [&](bool on) {
        for (std::size_t i = 0; i < scripts.size(); ++i)
            scripts[i]->updateHint = on ? hints[i] : nullptr;
    };
    constexpr int frames = 6;
    std::vector<double> scriptOn, scriptOff, ratios, frameOn, frameOff;
    UpdateOrderDetails::Observer = &Observe;
    for (auto _ : state)
    {
        double script[2];
        double frame[2];
        for (int k = 0; k < 2; ++k)
        {
            useHints(k == 0);
            BenchLevel::Frame(*level); // not timed
            scriptSeconds = 0.0;
            const auto begin = Clock::now();
            for (int i = 0; i < frames; ++i)
                BenchLevel::Frame(*level);
            frame[k] = std::chrono::duration<double>(Clock::now() - begin).count() / frames;
            script[k] = scriptSeconds / frames;
        }
        scriptOn.push_back(script[0]);
        scriptOff.push_back(script[1]);
        ratios.push_back(script[1] / script[0]);
        frameOn.push_back(frame[0]);
        frameOff.push_back(frame[1]);
    }
    UpdateOrderDetails::Observer = nullptr;
    useHints(true);
    level->Stop();
    level->Destroy();
    UpdateOrderDetails::HardwareThreads = threads;
    state.counters["script_on_us"] = BenchLevel::Median(scriptOn) * 1e6;
    state.counters["script_off_us"] = BenchLevel::Median(scriptOff) * 1e6;
    state.counters["off_over_on"] = BenchLevel::Median(ratios);
    state.counters["frame_on_us"] = BenchLevel::Median(frameOn) * 1e6;
    state.counters["frame_off_us"] = BenchLevel::Median(frameOff) * 1e6;
    state.counters["hinted"] =
        static_cast<double>(std::count_if(hints.begin(), hints.end(), [](const void* p) { return p != nullptr; }));
}
BENCHMARK(ScriptHints)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
