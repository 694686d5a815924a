/*
 * Tests the job dispatcher under real threads, along with the per-thread random engines. The
 * dispatcher is one shared instance, so a test starts the workers it needs and the fixture stops
 * them afterwards. Jobs that carry a Probe report how often they ran and when they were freed, and
 * a gate can hold a worker inside a job, so that jobs behind it are known to be still queued.
 * Handles own the jobs: the tests follow what happens when a handle is released before, during and
 * after the run.
 */
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <sched.h>
#include <thread>
#include <time.h>
#include <utility>
#include <vector>

#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/Random.h"
#include "Engine/Platform/Processors.h"

namespace
{
using JobHandle = Dispatcher::JobHandle;

// Records its run and its destruction, to see who freed a job and whether it ran.
struct Probe
{
    // Atomic because a worker writes the counts while the test thread polls them.
    std::atomic<int> runs{0};
    std::atomic<int> destroyed{0};
};

// A job body that can be moved but not copied. A move clears the source's probe, so temporaries
// die uncounted and destroyed goes up once per job, when the stored body is freed.
struct ProbeBody
{
    Probe* probe;
    std::atomic<bool>* gate; // when set, waits for it before finishing
    ProbeBody(Probe* p, std::atomic<bool>* g) : probe(p), gate(g) {}
    ProbeBody(const ProbeBody& o) = delete;
    ProbeBody(ProbeBody&& o) noexcept : probe(o.probe), gate(o.gate) { o.probe = nullptr; }
    ~ProbeBody()
    {
        if (probe)
            probe->destroyed.fetch_add(1);
    }
    void operator()()
    {
        // Counted before the wait at the gate, so a test that sees runs == 1 knows that the worker
        // is inside this job and held there.
        probe->runs.fetch_add(1);
        while (gate && !gate->load())
            std::this_thread::yield();
    }
};

// Polls about once a millisecond for at least five seconds, then tries a last time. It serves for
// events that no handle can be waited on, such as a worker freeing a job that was already
// released.
template <typename Pred>
bool Eventually(Pred pred)
{
    for (int i = 0; i < 5000; ++i)
    {
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
}

class DispatcherTest : public ::testing::Test
{
protected:
    // Without this, workers would carry over to the next test, whose Init would then change
    // nothing and leave it with the wrong number of them.
    void TearDown() override { Dispatcher::Instance().Stop(); }
};
} // namespace

TEST_F(DispatcherTest, ZeroWorkersRequestedStartsOne)
{
    Dispatcher& d = Dispatcher::Instance();
    d.Init(0);
    EXPECT_EQ(d.WorkerCount(), 1u);
    d.Init(4); // already running: unchanged
    EXPECT_EQ(d.WorkerCount(), 1u);
    d.Stop();
    // With no argument the count is the dispatcher's own choice, so the test can ask for no more
    // than the minimum.
    d.Init();
    EXPECT_GE(d.WorkerCount(), 1u);
}

TEST_F(DispatcherTest, OneWorkerRunsJobsInSubmissionOrder)
{
    Dispatcher& d = Dispatcher::Instance();
    d.Init(1);
    std::vector<int> order;
    std::atomic<int> next{0};
    int slots[3] = {-1, -1, -1};
    JobHandle jobs[3];
    for (int i = 0; i < 3; ++i)
    {
        // The job that runs first writes its number into slot 0, the next into slot 1. With one
        // worker and submission order kept, slots[i] ends up equal to i.
        jobs[i].Create([&slots, &next, i] { slots[next.fetch_add(1)] = i; });
        d.Submit(jobs[i]);
    }
    for (JobHandle& j : jobs)
        Dispatcher::Wait(j);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(jobs[i].IsDone());
        EXPECT_EQ(slots[i], i);
    }
}

TEST_F(DispatcherTest, SubmitTwiceRunsOnceAndRunHereStaysOnCaller)
{
    Dispatcher& d = Dispatcher::Instance();
    d.Init(2);
    Probe p;
    {
        // The handle lives in its own scope so that it has let go of the finished job before the
        // destroyed count is read below.
        JobHandle h;
        h.Create(ProbeBody(&p, nullptr));
        d.Submit(h);
        d.Submit(h);
        Dispatcher::Wait(h);
        d.Submit(h); // done: still nothing
        EXPECT_TRUE(h.IsDone());
    }
    EXPECT_EQ(p.runs.load(), 1);
    EXPECT_EQ(p.destroyed.load(), 1);

    std::thread::id ranOn;
    JobHandle here;
    here.Create([&ranOn] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(here.State(), Dispatcher::ThreadData::Created);
    // Passing true runs the job on this thread before Submit returns, so the state is Done without
    // a Wait and ranOn needs no protection.
    d.Submit(here, true);
    EXPECT_EQ(here.State(), Dispatcher::ThreadData::Done);
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    JobHandle empty;
    d.Submit(empty); // nothing to do
    EXPECT_TRUE(empty.Empty());
}

TEST_F(DispatcherTest, ReleaseInEveryState)
{
    Dispatcher& d = Dispatcher::Instance();
    d.Init(1);
    std::atomic<bool> gate{false};
    Probe blocker, queued, running, done, never;

    // Never submitted, and done: freed by the owner at once.
    {
        JobHandle h;
        h.Create(ProbeBody(&never, nullptr));
    }
    EXPECT_EQ(never.destroyed.load(), 1);
    EXPECT_EQ(never.runs.load(), 0);
    JobHandle doneJob;
    doneJob.Create(ProbeBody(&done, nullptr));
    d.Submit(doneJob);
    Dispatcher::Wait(doneJob);
    doneJob.Release();
    EXPECT_EQ(done.destroyed.load(), 1);

    // Released while queued behind a blocked job: never runs; its worker frees it.
    JobHandle block;
    block.Create(ProbeBody(&blocker, &gate));
    d.Submit(block);
    // Once the only worker is known to be inside the blocker, the next job submitted is certain to
    // stay queued until the gate opens.
    ASSERT_TRUE(Eventually([&] { return blocker.runs.load() == 1; }));
    JobHandle q;
    q.Create(ProbeBody(&queued, nullptr));
    d.Submit(q);
    q.Release();
    // The queue still refers to the job, so releasing the handle doesn't free it. Zero is certain
    // here, as the worker that would free it is still held.
    EXPECT_EQ(queued.destroyed.load(), 0);
    gate.store(true);
    Dispatcher::Wait(block);
    EXPECT_TRUE(Eventually([&] { return queued.destroyed.load() == 1; }));
    EXPECT_EQ(queued.runs.load(), 0);

    // Released while running: finishes, then its worker frees it.
    std::atomic<bool> gate2{false};
    JobHandle r;
    r.Create(ProbeBody(&running, &gate2));
    d.Submit(r);
    // The release must come after the run has begun; otherwise this would repeat the queued case,
    // and the job would never run.
    ASSERT_TRUE(Eventually([&] { return running.runs.load() == 1; }));
    r.Release();
    gate2.store(true);
    EXPECT_TRUE(Eventually([&] { return running.destroyed.load() == 1; }));
    EXPECT_EQ(running.runs.load(), 1);
}

TEST_F(DispatcherTest, StopLeavesQueuedJobsUnrun)
{
    Dispatcher& d = Dispatcher::Instance();
    d.Init(1);
    std::atomic<bool> gate{false};
    Probe blocker, left;
    JobHandle block;
    block.Create(ProbeBody(&blocker, &gate));
    d.Submit(block);
    ASSERT_TRUE(Eventually([&] { return blocker.runs.load() == 1; }));
    JobHandle waiting[3];
    for (JobHandle& h : waiting)
    {
        h.Create(ProbeBody(&left, nullptr));
        d.Submit(h);
    }
    // Stop runs on its own thread because the worker is held at the gate, which this thread opens
    // further down. Calling Stop here could wait forever.
    std::thread stopper([&] { d.Stop(); });
    // If the gate opened before Stop had made itself known, the worker could finish the blocker
    // and go on to a queued job, and the count of runs would no longer be zero.
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // let Stop raise the flags
    gate.store(true);
    stopper.join(); // completes although the queue is not empty
    EXPECT_EQ(left.runs.load(), 0);
    for (JobHandle& h : waiting)
        EXPECT_EQ(h.State(), Dispatcher::ThreadData::Queued);
    // Abandon them and let a new worker free them, so nothing leaks.
    for (JobHandle& h : waiting)
        h.Release();
    d.Init(1);
    EXPECT_TRUE(Eventually([&] { return left.destroyed.load() == 3; }));
    EXPECT_EQ(left.runs.load(), 0);
}

// Jobs abandoned while still queued are freed by Stop, unrun, so that none
// is left behind for the next Init or leaks at exit; the others stay queued.
TEST_F(DispatcherTest, StopFreesAbandonedQueuedJobsAndKeepsTheRest)
{
    Dispatcher& d = Dispatcher::Instance();
    d.Init(1);
    std::atomic<bool> gate{false};
    Probe blocker, dropped, kept;
    JobHandle block;
    block.Create(ProbeBody(&blocker, &gate));
    d.Submit(block);
    ASSERT_TRUE(Eventually([&] { return blocker.runs.load() == 1; }));
    JobHandle abandoned[3], waiting[2];
    // Abandoned and kept jobs alternate, so Stop has to pick jobs out of the middle of the queue;
    // clearing just its front or back would fail.
    const std::pair<JobHandle*, Probe*> queued[] = {{&abandoned[0], &dropped},
                                                    {&waiting[0], &kept},
                                                    {&abandoned[1], &dropped},
                                                    {&waiting[1], &kept},
                                                    {&abandoned[2], &dropped}};
    for (const auto& [handle, probe] : queued)
    {
        handle->Create(ProbeBody(probe, nullptr));
        d.Submit(*handle);
    }
    for (JobHandle& h : abandoned)
        h.Release();
    std::thread stopper([&] { d.Stop(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // let Stop raise the flags
    gate.store(true);
    stopper.join();
    // Checked without Eventually: Stop has returned by now, so the freeing must already be
    // finished.
    EXPECT_EQ(dropped.destroyed.load(), 3) << "freed by Stop";
    EXPECT_EQ(dropped.runs.load() + kept.runs.load(), 0);
    for (JobHandle& h : waiting)
        EXPECT_EQ(h.State(), Dispatcher::ThreadData::Queued);
    // The kept ones still run after a new Init.
    d.Init(1);
    for (JobHandle& h : waiting)
        Dispatcher::Wait(h);
    EXPECT_EQ(kept.runs.load(), 2);
}

TEST_F(DispatcherTest, ManySmallJobsOverAllWorkers)
{
    Dispatcher& d = Dispatcher::Instance();
    d.Init(4);
    constexpr int kJobs = 10000;
    std::vector<int> results(kJobs, 0); // each job writes only its own element
    std::vector<JobHandle> handles(kJobs);
    for (int i = 0; i < kJobs; ++i)
    {
        handles[i].Create([](int* slot) { *slot += 1; }, &results[i]);
        d.Submit(handles[i]);
    }
    // Waiting on each handle comes before any result is read, which is what lets the jobs write to
    // plain ints.
    for (JobHandle& h : handles)
        Dispatcher::Wait(h);
    long sum = 0;
    for (int v : results)
        sum += v;
    EXPECT_EQ(sum, kJobs);
    handles.clear();

    // Jobs submitted from inside a job (a pass submitting its chunks).
    std::atomic<int> inner{0};
    JobHandle outer;
    // The outer job takes up one of the four workers while it waits, and Wait doesn't run jobs
    // itself. With a single worker the chunks would have nobody to run them and this would hang.
    outer.Create([&inner] {
        JobHandle chunks[8];
        for (JobHandle& c : chunks)
        {
            c.Create([&inner] { inner.fetch_add(1); });
            Dispatcher::Instance().Submit(c);
        }
        for (JobHandle& c : chunks)
            Dispatcher::Wait(c);
    });
    d.Submit(outer);
    Dispatcher::Wait(outer);
    EXPECT_EQ(inner.load(), 8);
}

TEST_F(DispatcherTest, WithoutWorkersJobsRunOnTheSubmitter)
{
    Dispatcher& d = Dispatcher::Instance();
    d.Stop();
    int ran = 0;
    JobHandle h;
    // A plain int will do, because with no workers the job runs inside Submit, on this thread.
    h.Create([&ran] { ++ran; });
    d.Submit(h);
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(ran, 1);
}

TEST(RandomThreads, EachThreadDrawsItsOwnSequence)
{
    constexpr int kDraws = 2000;
    std::vector<float> expected(kDraws);
    {
        std::mt19937 ref(99);
        // Repeats by hand what RandomRange should do with the same seed: a 32-bit draw divided by
        // 2 to the 32nd, times the span of 10. A draw of 2147483648 gives 5.
        for (float& v : expected)
            v = 10.0f * (static_cast<float>(ref()) / 4294967296.0f);
    }
    auto draw = [&](std::vector<float>& out) {
        // Seeding happens inside the thread, since the engine belongs to the thread that asks. If
        // both threads shared one engine, their draws would mix and neither list would match.
        ThreadRandomEngine().seed(99);
        for (float& v : out)
            v = RandomRange<float>(0.0f, 10.0f);
    };
    std::vector<float> a(kDraws), b(kDraws);
    // std::thread copies its arguments, so std::ref is needed for the draws to reach a and b.
    std::thread ta(draw, std::ref(a)), tb(draw, std::ref(b));
    ta.join();
    tb.join();
    EXPECT_EQ(a, expected);
    EXPECT_EQ(b, expected);
}

TEST(RandomThreads, ABorrowedEngineServesTheThreadUntilItsScopeEndsAndScopesNest)
{
    ThreadRandomEngine().seed(5);
    // A copy of the engine's state. Comparing with it at the end shows whether the thread's own
    // engine moved at all, since any draw would change the state.
    const std::mt19937 own = ThreadRandomEngine();
    std::mt19937 outer(6), inner(7);
    {
        const ScopedRandomEngine a(outer);
        EXPECT_EQ(&ThreadRandomEngine(), &outer);
        {
            const ScopedRandomEngine b(inner);
            EXPECT_EQ(&ThreadRandomEngine(), &inner);
            // The value doesn't matter: the draw is there to advance the borrowed engine, which
            // the last two checks compare with a fresh one of the same seed.
            RandomRange<float>(0.0f, 1.0f);
        }
        EXPECT_EQ(&ThreadRandomEngine(), &outer);
        RandomRangeInt(0, 9);
    }
    EXPECT_TRUE(ThreadRandomEngine() == own) << "the thread's own engine drew while lent out";
    EXPECT_FALSE(outer == std::mt19937(6));
    EXPECT_FALSE(inner == std::mt19937(7));
}

// A waiter that helps runs the jobs no worker has taken, in queue order, on
// its own thread, and skips abandoned ones; a busy worker does not hold it up.
TEST_F(DispatcherTest, HelpingWaiterRunsJobsStillQueued)
{
    Dispatcher& d = Dispatcher::Instance();
    d.Init(1);
    std::atomic<bool> gate{false};
    Probe blocker, dropped;
    JobHandle block;
    block.Create(ProbeBody(&blocker, &gate));
    d.Submit(block);
    ASSERT_TRUE(Eventually([&] { return blocker.runs.load() == 1; }));

    std::vector<std::thread::id> ran(3);
    // Filled without a lock, which holds because the three jobs should all run on the waiting
    // thread, one after another.
    std::vector<int> order;
    JobHandle jobs[3];
    for (int i = 0; i < 3; ++i)
    {
        jobs[i].Create([&ran, &order, i] {
            ran[static_cast<std::size_t>(i)] = std::this_thread::get_id();
            order.push_back(i);
        });
        d.Submit(jobs[i]);
    }
    JobHandle abandoned;
    abandoned.Create(ProbeBody(&dropped, nullptr));
    d.Submit(abandoned);
    abandoned.Release();

    // Waits for the last job alone. The one worker is held at the gate, so jobs 0 and 1, which are
    // ahead in the queue, have to be run here first.
    Dispatcher::WaitHelping(jobs[2]);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(jobs[i].IsDone());
        EXPECT_EQ(ran[static_cast<std::size_t>(i)], std::this_thread::get_id());
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(blocker.runs.load(), 1);
    gate.store(true);
    Dispatcher::Wait(block);
    EXPECT_TRUE(Eventually([&] { return dropped.destroyed.load() == 1; }));
    EXPECT_EQ(dropped.runs.load(), 0);
}

// Workers park between bursts of jobs; every burst must still reach them:
// a lost wake-up would leave a waiter that does not help waiting forever.
TEST_F(DispatcherTest, BurstsAfterParkingNeverLoseAWakeUp)
{
    Dispatcher& d = Dispatcher::Instance();
    d.Init(4);
    std::atomic<int> ran{0};
    for (int round = 0; round < 400; ++round)
    {
        if (round % 50 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2)); // let every worker park
        JobHandle burst[6];
        // Goes through 1 to 6 and starts again, so it never exceeds the array of six: round 5
        // gives 6 and round 6 gives 1.
        const int n = 1 + round % 6;
        for (int i = 0; i < n; ++i)
        {
            burst[i].Create([&ran] { ran.fetch_add(1); });
            d.Submit(burst[i]);
        }
        for (int i = 0; i < n; ++i)
            Dispatcher::Wait(burst[i]);
    }
    // 66 full cycles of 1 + 2 + 3 + 4 + 5 + 6 = 21 make 1386, and the last four rounds add 10, so
    // 1396 jobs are expected.
    int expected = 0;
    for (int round = 0; round < 400; ++round)
        expected += 1 + round % 6;
    EXPECT_EQ(ran.load(), expected);
}

// Idle workers sleep: eight of them with nothing to do use next to no
// processor time (a worker that spun would use all of its core).
TEST_F(DispatcherTest, IdleWorkersUseNoProcessorTime)
{
    Dispatcher& d = Dispatcher::Instance();
    d.Init(8);
    // One job goes through first, so that start-up work falls before the measurement.
    JobHandle warm;
    warm.Create([] {});
    d.Submit(warm);
    Dispatcher::Wait(warm);
    auto cpuSeconds = [] {
        timespec t{};
        // This clock adds up the processor time of all threads in the process, so the workers' use
        // shows even though this thread is asleep.
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
    };
    const double before = cpuSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // One worker spinning through the 300 ms would use about 0.3 seconds, six times the limit.
    EXPECT_LT(cpuSeconds() - before, 0.05);
}

// A worker woken next to the main thread would share its core.
TEST_F(DispatcherTest, WorkersKeptOffAProcessorNeverRunThere)
{
    Dispatcher& d = Dispatcher::Instance();
    d.Init(4);
    const int here = Platform::CurrentProcessor();
    ASSERT_GE(here, 0);
    cpu_set_t own;
    // A process id of 0 means the calling thread. If it may use just one processor, there is
    // nowhere else to send the workers.
    sched_getaffinity(0, sizeof own, &own);
    if (CPU_COUNT(&own) < 2)
        GTEST_SKIP() << "one processor: there is no other to run on";
    // Called after Init, so it has to take effect on workers that are already running.
    d.KeepWorkersOff(here);
    struct Seen
    {
        int ranOn = -1;
        // Starts at the failing value, so a job that never ran is caught here; ranOn's starting -1
        // would pass its own check.
        bool mayRunHere = true;
    };
    std::vector<Seen> seen(200);
    std::vector<JobHandle> jobs(seen.size());
    for (std::size_t i = 0; i < jobs.size(); ++i)
    {
        jobs[i].Create([&seen, i, here] {
            // Read inside the job, so it is the worker's set of allowed processors. This proves
            // the rule, while ranOn shows just where the job happened to be.
            cpu_set_t set;
            sched_getaffinity(0, sizeof set, &set);
            seen[i].mayRunHere = CPU_ISSET(here, &set);
            seen[i].ranOn = Platform::CurrentProcessor();
        });
        d.Submit(jobs[i]);
    }
    for (JobHandle& job : jobs)
        Dispatcher::Wait(job);
    for (std::size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_FALSE(seen[i].mayRunHere) << "job " << i;
        EXPECT_NE(seen[i].ranOn, here) << "job " << i;
    }
}
