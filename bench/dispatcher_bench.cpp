// The dispatcher on the generated levels: the running update (update order
// and lifecycle pass) per frame at 1, 2, 4, 8 and all hardware threads' worth
// of workers, on an idle machine and beside a background load of one busy
// thread per hardware thread. The worker counts take turns, round after
// round, so that a change in the machine's own load reaches them alike; each
// count's figure is its median round, "wN_vs_w1" is its speed against one
// worker (above 1: faster), the median over the rounds of one worker's time
// over this count's in the same round, so that a load that comes and goes
// over seconds weighs on both sides of each ratio alike, and "wN_split" the
// share of its updates that the split tuner let split. "w1again" is one
// worker timed once more as a count of its own: its ratio is what two runs
// of the very same update differ by on this machine. "10k/idle/whole"
// keeps every pass in one chunk: the
// spread of its worker counts is what they cost with nothing split (and, on
// a shared machine, how far its own noise goes).
//
//     build/bench/bench_dispatcher
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/UpdateOrder.h"
#include "Engine/Platform/Clock.h"
#include "bench/BenchLevel.h"

namespace
{
// One busy thread per hardware thread until it is destroyed.
class BackgroundLoad
{
public:
    explicit BackgroundLoad(unsigned threads)
    {
        for (unsigned i = 0; i < threads; ++i)
            busy.emplace_back([this] {
                std::uint64_t x = 1;
                while (!stop.load(std::memory_order_relaxed))
                    for (int k = 0; k < 1000; ++k)
                        x = x * 6364136223846793005ull + 1442695040888963407ull;
                benchmark::DoNotOptimize(x);
            });
    }
    ~BackgroundLoad()
    {
        stop.store(true);
        for (std::thread& t : busy)
            t.join();
    }

private:
    std::atomic<bool> stop{false};
    std::vector<std::thread> busy;
};

// New workers run once before they park; on a loaded machine each waits for
// a turn on some core, and the turn it takes from the main thread, frames
// into the count's timing, sends that thread to the back of its core's queue.
// The count is timed once all have parked, as a game's long-lived workers are.
void UseWorkers(unsigned workers)
{
    Dispatcher& dispatcher = Dispatcher::Instance();
    dispatcher.Stop();
    dispatcher.Init(workers);
    UpdateOrderDetails::HardwareThreads = workers;
    while (dispatcher.ParkedCount() < workers)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Frame(Level& level)
{
    UpdateOrderDetails::Update(ActiveSceneList::Instance());
    level.ProcessLifecycle();
}

// The count that runs one worker a second time.
constexpr unsigned Again = 0;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void RunningFrames(benchmark::State& state, int entities, bool loaded, bool whole)
{
    // "whole": every pass kept in one chunk, whatever the tuner would do:
    // what the worker count alone costs, for reference.
    const double minChunk = UpdateOrderDetails::MinChunkSeconds;
    if (whole)
        UpdateOrderDetails::MinChunkSeconds = 1.0;
    const unsigned threads = Platform::HardwareThreadCount();
    std::vector<unsigned> counts = {1, 2, 4, 8, threads};
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    // One worker once more, as a count of its own: how far two runs of the
    // very same thing differ on this machine.
    counts.push_back(Again);
    const int frames = entities >= 100000 ? 10 : 100;
    // The tuner reaches its fastest split after some 30 updates (16 whole
    // before its first try, then four per step up): the timed frames come
    // after that.
    const int warmup = entities >= 100000 ? 40 : 60;

    Level* level = BenchLevel::Load(BenchLevel::Prepare(entities));
    level->Start();
    FrameClock::Instance().m_scaledDt = 0.016;
    std::map<unsigned, std::vector<double>> rounds;
    std::map<unsigned, std::size_t> splitFrames; // measured updates the tuner split
    {
        std::unique_ptr<BackgroundLoad> load;
        if (loaded)
            load = std::make_unique<BackgroundLoad>(threads);
        // Each round starts at the next count, so that no count always
        // follows the same one (nor the restart of as many threads).
        std::size_t round = 0;
        for (auto _ : state)
            for (std::size_t k = 0; k < counts.size(); ++k)
            {
                const unsigned workers = counts[(round + k) % counts.size()];
                if (k + 1 == counts.size())
                    ++round;
                UseWorkers(workers == Again ? 1 : workers);
                // The passes learn their splits for this worker count.
                for (int i = 0; i < warmup; ++i)
                    Frame(*level);
                const auto begin = std::chrono::steady_clock::now();
                for (int i = 0; i < frames; ++i)
                {
                    Frame(*level);
                    splitFrames[workers] += UpdateOrderDetails::FrameSplit() > 1 ? 1 : 0;
                }
                const auto end = std::chrono::steady_clock::now();
                rounds[workers].push_back(std::chrono::duration<double>(end - begin).count() / frames);
            }
    }
    level->Stop();
    level->Destroy();
    UseWorkers(threads);
    UpdateOrderDetails::MinChunkSeconds = minChunk;

    // The median round, and the fastest (the machine's own load least in
    // it), per worker count.
    const double fastestOne = *std::min_element(rounds[1].begin(), rounds[1].end());
    for (unsigned workers : counts)
    {
        const std::string w = workers == Again ? "w1again" : "w" + std::to_string(workers);
        const double frame = Median(rounds[workers]);
        const double fastest = *std::min_element(rounds[workers].begin(), rounds[workers].end());
        state.counters[w + "_us"] = frame * 1e6;
        state.counters[w + "_split"] =
            static_cast<double>(splitFrames[workers]) / static_cast<double>(frames * rounds[workers].size());
        if (workers != 1)
        {
            std::vector<double> ratios;
            for (std::size_t r = 0; r < rounds[workers].size(); ++r)
                ratios.push_back(rounds[1][r] / rounds[workers][r]);
            state.counters[w + "_vs_w1"] = Median(ratios);
            state.counters[w + "_vs_w1_fastest"] = fastestOne / fastest;
        }
    }
}

const bool registered = [] {
    auto add = [](int entities, int rounds, bool loaded, bool whole) {
        benchmark::RegisterBenchmark(("RunningFrames/" + std::to_string(entities / 1000) + "k/" +
                                      (loaded ? "loaded" : "idle") + (whole ? "/whole" : ""))
                                         .c_str(),
                                     RunningFrames, entities, loaded, whole)
            ->Iterations(rounds)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    };
    for (const auto& [entities, rounds] : {std::pair{10000, 31}, std::pair{100000, 9}})
        for (const bool loaded : {false, true})
            add(entities, rounds, loaded, false);
    add(10000, 31, false, true);
    return true;
}();
} // namespace
