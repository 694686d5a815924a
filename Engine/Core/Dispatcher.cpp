#include "Engine/Core/Dispatcher.h"

#include <algorithm>
#include <chrono>

#include "Engine/Platform/AddressWait.h"
#include "Engine/Platform/Clock.h"
#include "Engine/Platform/Processors.h"

namespace
{
// How long a waiter polls a job's state before it sleeps until a job
// finishes. A chunk still running when its waiter gets to it is usually
// close to done, and a waiter that sleeps on a busy machine gives its core
// away: it gets it back at the scheduler's tick at the earliest, and a
// running thread that moves onto that core meanwhile shares it with the
// waiter from then on. The poll outlasts a tick (1 to 10 ms on common
// kernels), so that a chunk whose worker lost its core for one tick is
// waited for awake; the sleep is for long jobs.
constexpr auto kPollTime = std::chrono::milliseconds(10);
constexpr unsigned kPausesPerClockRead = 32;

// A short pause that keeps the core to this thread (unlike yielding, which
// costs a system call each time and gives nothing back to a busy machine).
inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#else
    std::this_thread::yield();
#endif
}

bool Running(const Dispatcher::JobHandle& handle)
{
    return handle.State() == Dispatcher::ThreadData::Queued;
}
} // namespace

// ---- JobHandle ----

void Dispatcher::JobHandle::Take(std::unique_ptr<ThreadData::Concept> body)
{
    Release();
    job = new ThreadData(std::move(body));
}

void Dispatcher::JobHandle::Release()
{
    if (!job)
        return;
    ThreadData* j = job;
    job = nullptr;
    int expected = ThreadData::Queued;
    if (j->state.compare_exchange_strong(expected, ThreadData::Abandoned))
        return; // its worker frees it
    delete j;
}

// ---- WorkerThread ----

void Dispatcher::WorkerThread::Run(Dispatcher& dispatcher)
{
    while (!stop.load())
    {
        QueuedJob* node = dispatcher.Take();
        // Whichever worker comes back from sleep, the wake-up is spent.
        dispatcher.m_waking.store(false);
        if (!node)
        {
            dispatcher.Park(stop);
            continue;
        }
        if (dispatcher.m_queued.load() > 0)
            dispatcher.WakeOne();
        dispatcher.RunTaken(node);
    }
}

Dispatcher::QueuedJob* Dispatcher::Take()
{
    if (m_queued.load() == 0)
        return nullptr;
    // The flag is held only to move one node, so it is soon free.
    bool expected = false;
    while (!m_consumer.compare_exchange_weak(expected, true))
    {
        expected = false;
        CpuRelax();
    }
    QueuedJob* node = m_queue.Pop();
    if (node)
        m_queued.fetch_sub(1);
    m_consumer.exchange(false);
    return node;
}

void Dispatcher::RunTaken(QueuedJob* node)
{
    ThreadData* job = node->job;
    delete node;
    bool finished = false;
    if (job->state.load() == ThreadData::Queued)
    {
        job->body->Run();
        int running = ThreadData::Queued;
        // Once the exchange succeeds the job is the owner's again and may be
        // freed at any moment: nothing of it is touched afterwards.
        finished = job->state.compare_exchange_strong(running, ThreadData::Done);
    }
    if (!finished)
        delete job; // abandoned before or while it ran
    m_finished.fetch_add(1);
    if (m_waiters.load() > 0)
        Platform::WakeByAddressAll(m_finished);
}

bool Dispatcher::RunOneQueued()
{
    QueuedJob* node = Take();
    if (!node)
        return false;
    RunTaken(node);
    return true;
}

void Dispatcher::Park(const std::atomic<bool>& stop)
{
    // The ticket is read before the queue is looked at, so a job pushed after
    // that look moves the ticket on and the wait returns at once.
    const unsigned ticket = m_wake.load();
    m_sleepers.fetch_add(1);
    if (m_queued.load() == 0 && !stop.load())
        Platform::WaitOnAddress(m_wake, ticket);
    m_sleepers.fetch_sub(1);
}

void Dispatcher::WakeOne()
{
    if (m_sleepers.load() == 0 || m_waking.exchange(true))
        return;
    m_wake.fetch_add(1);
    Platform::WakeByAddressSingle(m_wake);
}

void Dispatcher::Wake(unsigned workers)
{
    if (workers == 0 || m_sleepers.load() == 0)
        return;
    // One move of the ticket reaches every worker that read the old one.
    m_wake.fetch_add(1);
    Platform::WakeByAddress(m_wake, workers);
}

// ---- Dispatcher ----

Dispatcher& Dispatcher::Instance()
{
    static Dispatcher dispatcher;
    return dispatcher;
}

Dispatcher::~Dispatcher()
{
    Stop();
}

void Dispatcher::Init()
{
    Init(Platform::HardwareThreadCount());
}

void Dispatcher::Init(unsigned workers)
{
    if (!m_workers.empty())
        return;
    workers = std::max(workers, 1u);
    for (unsigned i = 0; i < workers; ++i)
        m_workers.push_back(std::make_unique<WorkerThread>());
    for (auto& w : m_workers)
        w->thread = std::thread(&WorkerThread::Run, w.get(), std::ref(*this));
    m_running.store(workers);
}

void Dispatcher::KeepWorkersOff(int processor)
{
    if (processor == m_keptOff)
        return;
    m_keptOff = processor;
    for (auto& w : m_workers)
        Platform::RunOnAllProcessorsBut(w->thread, processor);
}

void Dispatcher::Submit(JobHandle& handle, bool runHere)
{
    ThreadData* job = handle.job;
    if (!job || job->state.load() != ThreadData::Created)
        return;
    if (runHere || m_running.load() == 0)
    {
        job->body->Run();
        job->state.exchange(ThreadData::Done);
        return;
    }
    int created = ThreadData::Created;
    if (!job->state.compare_exchange_strong(created, ThreadData::Queued))
        return;
    m_queue.Push(new QueuedJob{job});
    m_queued.fetch_add(1);
    WakeOne();
}

void Dispatcher::Wait(const JobHandle& handle)
{
    WaitUntil([](const void* h) { return !Running(*static_cast<const JobHandle*>(h)); }, &handle);
}

void Dispatcher::WaitUntil(bool (*done)(const void*), const void* argument)
{
    if (done(argument))
        return;
    const auto until = std::chrono::steady_clock::now() + kPollTime;
    for (unsigned polls = 1; !done(argument); ++polls)
    {
        if (polls % kPausesPerClockRead != 0 || std::chrono::steady_clock::now() < until)
        {
            CpuRelax();
            continue;
        }
        // Sleep until some job finishes, then look again. The count is read
        // before the waiter is counted and the condition after, so a job
        // that finishes in between either is seen or moves the count on.
        Dispatcher& dispatcher = Instance();
        const unsigned finished = dispatcher.m_finished.load();
        dispatcher.m_waiters.fetch_add(1);
        if (!done(argument))
            Platform::WaitOnAddress(dispatcher.m_finished, finished);
        dispatcher.m_waiters.fetch_sub(1);
    }
}

void Dispatcher::WaitHelping(const JobHandle& handle)
{
    Dispatcher& dispatcher = Instance();
    while (Running(handle) && dispatcher.RunOneQueued())
    {}
    Wait(handle);
}

void Dispatcher::Stop()
{
    m_running.store(0); // from here on, submitted jobs run on their submitter
    for (auto& w : m_workers)
        w->stop.store(true);
    m_wake.fetch_add(1);
    Platform::WakeByAddressAll(m_wake);
    for (auto& w : m_workers)
        if (w->thread.joinable())
            w->thread.join();
    m_workers.clear();
    m_keptOff = -1; // new workers start free to run anywhere
    m_waking.store(false);
    FreeAbandoned();
}

void Dispatcher::FreeAbandoned()
{
    // Jobs abandoned while queued (a split pass drops the turns that no
    // worker took) would otherwise wait for the next Init's workers, or
    // leak at exit; the others stay queued, in order, for the next Init.
    bool expected = false;
    while (!m_consumer.compare_exchange_weak(expected, true))
    {
        expected = false;
        CpuRelax();
    }
    std::vector<QueuedJob*> kept;
    while (QueuedJob* node = m_queue.Pop())
    {
        if (node->job->state.load() != ThreadData::Abandoned)
        {
            kept.push_back(node);
            continue;
        }
        delete node->job;
        delete node;
        m_queued.fetch_sub(1);
    }
    for (QueuedJob* node : kept)
        m_queue.Push(node);
    m_consumer.exchange(false);
}
