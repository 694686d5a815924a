/*
 * Times the job dispatcher and the memory pool on their own, with no level or window. The
 * dispatcher benchmarks make sure workers exist, then create, submit and wait for jobs inside the
 * timed loop, so all three steps count. The pool benchmark needs no workers and pairs each
 * allocation with a free.
 */
#include <benchmark/benchmark.h>
#include <vector>

#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/MemoryPool.h"

namespace
{
void StartWorkers()
{
    // Init runs only while there are no workers, so repeated runs share one set.
    Dispatcher& d = Dispatcher::Instance();
    if (d.WorkerCount() == 0)
        d.Init();
}

// Submit one empty job to the workers and poll until it is done.
void BM_DispatcherEmptyJobRoundTrip(benchmark::State& state)
{
    StartWorkers();
    for (auto _ : state)
    {
        Dispatcher::JobHandle job;
        job.Create([] {});
        Dispatcher::Instance().Submit(job);
        Dispatcher::Wait(job);
    }
    state.counters["workers"] = Dispatcher::Instance().WorkerCount();
}
// Wall time, because the calling thread's CPU time would miss work done on the workers.
BENCHMARK(BM_DispatcherEmptyJobRoundTrip)->UseRealTime();

// 10,000 small jobs spread over all workers, then wait for all of them.
void BM_Dispatcher10000SmallJobs(benchmark::State& state)
{
    StartWorkers();
    constexpr int kJobs = 10000;
    std::vector<float> data(kJobs, 1.0f);
    for (auto _ : state)
    {
        std::vector<Dispatcher::JobHandle> jobs(kJobs);
        for (int i = 0; i < kJobs; ++i)
        {
            // Each job writes its own float, so jobs need no lock; data outlives the waits below.
            jobs[i].Create([](float* v) { *v = *v * 1.0001f + 0.5f; }, &data[i]);
            Dispatcher::Instance().Submit(jobs[i]);
        }
        for (Dispatcher::JobHandle& j : jobs)
            Dispatcher::Wait(j);
    }
    benchmark::DoNotOptimize(data.data());
    state.SetItemsProcessed(state.iterations() * kJobs);
    state.counters["workers"] = Dispatcher::Instance().WorkerCount();
}
BENCHMARK(BM_Dispatcher10000SmallJobs)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MemoryPoolAllocateFree(benchmark::State& state)
{
    const unsigned size = static_cast<unsigned>(state.range(0));
    MemoryPool& pool = MemoryPool::Instance();
    for (auto _ : state)
    {
        void* p = pool.Allocate(size);
        benchmark::DoNotOptimize(p);
        // Free gets the size given to Allocate.
        pool.Free(p, size);
    }
}
BENCHMARK(BM_MemoryPoolAllocateFree)->Arg(24)->Arg(400)->Arg(40000);
} // namespace
