#pragma once
// The job dispatcher: one worker thread per hardware thread taking type-erased
// jobs from one lock-free queue. Any thread may submit a job and poll its
// state; nothing blocks on a lock. A worker with nothing to do sleeps at once
// (it never spins), so idle workers hold no core that the main thread or the
// rasterizer's threads could use.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "Engine/Core/LockFreeList.h"

class Dispatcher
{
public:
    // One job: its body and its state.
    class ThreadData
    {
    public:
        enum : int
        {
            Created = 0,
            Queued = 1, // queued or running
            Done = 2,
            Abandoned = 3
        };

        class Concept
        {
        public:
            virtual ~Concept() = default;
            virtual void Run() = 0;
        };

        // A function and the one argument it is called with. Pass the argument
        // through std::ref to hold a reference to a record that outlives the job.
        template <typename F, typename A>
        class Model : public Concept
        {
        public:
            Model(F function, A argument) : m_function(std::move(function)), m_argument(std::move(argument)) {}
            void Run() override { std::invoke(m_function, m_argument); }

        private:
            F m_function;
            A m_argument;
        };

        // A callable without arguments.
        template <typename F>
        class Callable : public Concept
        {
        public:
            explicit Callable(F function) : m_function(std::move(function)) {}
            void Run() override { m_function(); }

        private:
            F m_function;
        };

        explicit ThreadData(std::unique_ptr<Concept> b) : body(std::move(b)) {}

        std::unique_ptr<Concept> body;
        std::atomic<int> state{Created};
    };

    // Owner of one job. Releasing it frees a job that is done or was never
    // submitted at once; a queued or running job is left to its worker.
    class JobHandle
    {
    public:
        JobHandle() = default;
        JobHandle(const JobHandle&) = delete;
        JobHandle& operator=(const JobHandle&) = delete;
        JobHandle(JobHandle&& o) noexcept : job(o.job) { o.job = nullptr; }
        JobHandle& operator=(JobHandle&& o) noexcept
        {
            if (this != &o)
            {
                Release();
                job = o.job;
                o.job = nullptr;
            }
            return *this;
        }
        ~JobHandle() { Release(); }

        // A new job calling function(argument); a job already held is released first.
        template <typename F, typename A>
        void Create(F function, A argument)
        {
            Take(std::make_unique<ThreadData::Model<F, A>>(std::move(function), std::move(argument)));
        }
        template <typename F>
        void Create(F function)
        {
            Take(std::make_unique<ThreadData::Callable<F>>(std::move(function)));
        }

        void Release();

        // State of the job; Created when the handle is empty.
        int State() const { return job ? job->state.load() : ThreadData::Created; }
        bool IsDone() const { return job && job->state.load() == ThreadData::Done; }
        bool Empty() const { return job == nullptr; }

        ThreadData* job = nullptr;

    private:
        void Take(std::unique_ptr<ThreadData::Concept> body);
    };

    // One queued job: the node is the queue's, the job is not. Whoever holds
    // the consumer flag takes jobs in the order their pushes succeeded.
    struct QueuedJob
    {
        ThreadData* job = nullptr;
        QueuedJob* next = nullptr;
    };
    using JobQueue = LockFreeList<QueuedJob>;

    class WorkerThread
    {
    public:
        void Run(Dispatcher& dispatcher);

        std::thread thread;
        std::atomic<bool> stop{false};
    };

    static Dispatcher& Instance();
    ~Dispatcher();

    // Starts one worker per hardware thread (the platform's count).
    void Init();
    // Starts this many workers (at least one); does nothing when already running.
    void Init(unsigned workers);
    // Hands over the job held by the handle; nothing when it is empty or was
    // already submitted. runHere runs it on the calling thread before
    // returning. Without running workers the job also runs here, so that a
    // waiter can never wait forever.
    void Submit(JobHandle& handle, bool runHere = false);
    // Wakes up to this many more parked workers at once, for a burst of jobs
    // that pays only when they start together (a split pass): a worker woken
    // by the one before it starts one wake-up later, and on a busy machine a
    // wake-up can take a millisecond.
    void Wake(unsigned workers);
    // Keeps the workers off this processor (the main thread's, which calls
    // it before a frame's passes) and lets them run on any other; -1 lets
    // them run anywhere. On a busy machine the kernel often puts a woken
    // thread on its waker's core, and a worker woken there shares the main
    // thread's core with it for the rest of the pass.
    // Changes nothing while the processor stays the same. Main thread only.
    void KeepWorkersOff(int processor);
    // Returns when the job is no longer queued or running: it polls the
    // job's state for longer than a scheduler tick, then sleeps until a
    // job finishes.
    static void Wait(const JobHandle& handle);
    // As Wait, but while the job is not done and jobs are still queued, the
    // caller takes them and runs them itself, as a worker would: a frame's
    // pass then never waits for a busy, parked or descheduled worker to pick
    // up its chunks. Only for waiters whose queued work may run on any thread
    // (the update order); a job that waits for its own waiter must use Wait.
    static void WaitHelping(const JobHandle& handle);
    // Returns once done(argument) holds, waiting as Wait does. Whatever
    // makes it hold must happen on a thread that then finishes a job (or
    // ends one it took from the queue), so that a sleeping waiter looks
    // again.
    static void WaitUntil(bool (*done)(const void*), const void* argument);
    // Stops and joins the workers; jobs still queued never run (they wait
    // for the next Init), and those abandoned meanwhile are freed.
    void Stop();

    unsigned WorkerCount() const { return m_running.load(); }
    // Workers parked or about to park. New workers are runnable until they
    // first park, and on a busy machine that can take them tens of
    // milliseconds; whoever times the workers waits for them to settle.
    unsigned ParkedCount() const { return m_sleepers.load(); }

private:
    Dispatcher() = default;
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // Takes the oldest queued job, or null when none is queued.
    QueuedJob* Take();
    // Takes one queued job, if there is one, and runs it here.
    bool RunOneQueued();
    // Runs (or, when abandoned, frees) a job taken from the queue, then
    // tells any sleeping waiter that a job finished.
    void RunTaken(QueuedJob* node);
    // An idle worker sleeps here until a submission wakes it (or Stop does).
    void Park(const std::atomic<bool>& stop);
    // Wakes one parked worker, unless one is already on its way: a woken
    // worker that finds more queued wakes the next, so a burst of chunks
    // costs its submitter one wake-up at most.
    void WakeOne();
    // Frees the queued jobs whose owners abandoned them (no workers running).
    void FreeAbandoned();

    std::vector<std::unique_ptr<WorkerThread>> m_workers;
    int m_keptOff = -1; // the processor the workers are kept off
    std::atomic<bool> m_consumer{false};
    JobQueue m_queue;
    std::atomic<unsigned> m_running{0};
    std::atomic<int> m_queued{0};        // jobs pushed and not yet taken
    std::atomic<unsigned> m_sleepers{0}; // workers parked or about to park
    std::atomic<unsigned> m_wake{0};     // moved on by every wake-up
    std::atomic<bool> m_waking{false};   // a woken worker has not looked at the queue yet
    std::atomic<unsigned> m_finished{0}; // moved on by every job a taker finished
    std::atomic<unsigned> m_waiters{0};  // waiters sleeping until a job finishes
};
