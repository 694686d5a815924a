// The dispatcher on the generated levels: the running update (update order
// and lifecycle pass) per frame with its passes cut into at most 1, 2, 4, 8
// and all hardware threads' worth of chunks (the calling thread and that
// many workers but one), on an idle machine and beside a background load of
// one busy thread per hardware thread. As in the game, one worker per
// hardware thread runs throughout; those a count does not use stay parked.
// So the counts can take turns a few frames at a time, in an order shuffled
// round by round, and the machine's own load, which comes and goes, reaches
// them all alike. Each count keeps its own split tuner. Per count:
// "wN_us" is its median round's frame, "wN_vs_w1" its speed against one
// chunk (above 1: faster), the median over the rounds of one chunk's time
// over this count's in the same round, "wN_vs_w1_fastest" the same of their
// fastest rounds, and "wN_split" the share of its updates that the tuner let
// split. "w1again" is one chunk timed once more as a count of its own: its
// ratio is what two runs of the very same update differ by on this machine.
// "10k/idle/whole" keeps every pass in one chunk: what the counts cost with
// nothing split.
//
//     build/bench/bench_dispatcher
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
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
// into the timing, sends that thread to the back of its core's queue. The
// frames are timed once all have parked, as a game's long-lived workers are.
void UseWorkers(unsigned workers)
{
    Dispatcher& dispatcher = Dispatcher::Instance();
    dispatcher.Stop();
    dispatcher.Init(workers);
    UpdateOrderDetails::HardwareThreads = workers;
    while (dispatcher.ParkedCount() < workers)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The count that runs one chunk a second time.
constexpr unsigned Again = 0;

void RunningFrames(benchmark::State& state, int entities, bool loaded, bool whole)
{
    // "whole": every pass kept in one chunk, whatever the tuner would do:
    // what the count alone costs, for reference.
    const double minChunk = UpdateOrderDetails::MinChunkSeconds;
    if (whole)
        UpdateOrderDetails::MinChunkSeconds = 1.0;
    const unsigned threads = Platform::HardwareThreadCount();
    std::vector<unsigned> counts = {1, 2, 4, 8, threads};
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    counts.push_back(Again);
    // A count's turn: frames after the switch that are not timed (they
    // read back what the count before left in other cores' caches), then
    // the timed ones.
    const bool large = entities >= 100000;
    const int settle = large ? 4 : 1;
    const int timed = large ? 8 : 4;
    // The tuner reaches its fastest split after some 30 updates (16 whole
    // before its first try, then four per step up): each count runs that
    // long before the first round.
    const int warmup = large ? 40 : 60;

    Level* level = BenchLevel::Load(BenchLevel::Prepare(entities));
    level->Start();
    FrameClock::Instance().m_scaledDt = 0.016;
    UseWorkers(threads);
    std::map<unsigned, UpdateOrderDetails::SplitTuner> tuners;
    // Runs `frames` frames as `count`, with its own tuner.
    auto run = [&](unsigned count, int frames, std::size_t* split) {
        UpdateOrderDetails::HardwareThreads = count == Again ? 1 : count;
        std::swap(UpdateOrderDetails::FrameSplitTuner(), tuners[count]);
        for (int i = 0; i < frames; ++i)
        {
            BenchLevel::Frame(*level);
            if (split)
                *split += UpdateOrderDetails::FrameSplit() > 1 ? 1 : 0;
        }
        std::swap(UpdateOrderDetails::FrameSplitTuner(), tuners[count]);
    };
    std::map<unsigned, std::vector<double>> rounds;
    std::map<unsigned, std::size_t> splitFrames; // timed updates the tuner split
    {
        std::unique_ptr<BackgroundLoad> load;
        if (loaded)
            load = std::make_unique<BackgroundLoad>(threads);
        for (unsigned count : counts)
            run(count, warmup, nullptr);
        std::mt19937 shuffle(1);
        std::vector<unsigned> order = counts;
        for (auto _ : state)
        {
            std::shuffle(order.begin(), order.end(), shuffle);
            for (unsigned count : order)
            {
                run(count, settle, nullptr);
                const auto begin = std::chrono::steady_clock::now();
                run(count, timed, &splitFrames[count]);
                const auto end = std::chrono::steady_clock::now();
                rounds[count].push_back(std::chrono::duration<double>(end - begin).count() / timed);
            }
        }
    }
    level->Stop();
    level->Destroy();
    UpdateOrderDetails::HardwareThreads = threads;
    UpdateOrderDetails::FrameSplitTuner() = UpdateOrderDetails::SplitTuner{};
    UpdateOrderDetails::MinChunkSeconds = minChunk;

    const double fastestOne = *std::min_element(rounds[1].begin(), rounds[1].end());
    for (unsigned count : counts)
    {
        const std::string w = count == Again ? "w1again" : "w" + std::to_string(count);
        const double fastest = *std::min_element(rounds[count].begin(), rounds[count].end());
        state.counters[w + "_us"] = BenchLevel::Median(rounds[count]) * 1e6;
        state.counters[w + "_split"] =
            static_cast<double>(splitFrames[count]) / static_cast<double>(timed * rounds[count].size());
        if (count != 1)
        {
            std::vector<double> ratios;
            for (std::size_t r = 0; r < rounds[count].size(); ++r)
                ratios.push_back(rounds[1][r] / rounds[count][r]);
            state.counters[w + "_vs_w1"] = BenchLevel::Median(ratios);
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
    for (const auto& [entities, rounds] : {std::pair{10000, 301}, std::pair{100000, 41}})
        for (const bool loaded : {false, true})
            add(entities, rounds, loaded, false);
    add(10000, 301, false, true);
    return true;
}();
} // namespace
