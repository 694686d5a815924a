#include "Engine/Core/Dispatcher.h"

#include <algorithm>
#include <chrono>

#include "Engine/Platform/Clock.h"

namespace
{
// How long an idle worker keeps watching the queue before it parks, and how
// long a waiter polls a job's state at full speed. Passes follow each other
// within a frame far sooner than this, so workers stay awake through a frame
// and park between frames instead of keeping their cores busy.
constexpr auto kSpinTime = std::chrono::microseconds(50);
constexpr unsigned kPausesPerClockRead = 64;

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
        if (dispatcher.m_queued.load() == 0 && !dispatcher.WatchQueue(stop))
        {
            dispatcher.Park(stop);
            continue;
        }
        // The flag is held only to move one node, so it is soon free.
        bool expected = false;
        while (!dispatcher.m_consumer.compare_exchange_weak(expected, true))
        {
            expected = false;
            CpuRelax();
        }
        QueuedJob* node = dispatcher.m_queue.Pop();
        if (node)
            dispatcher.m_queued.fetch_sub(1);
        dispatcher.m_consumer.exchange(false);
        if (!node)
            continue;
        RunTaken(node);
    }
}

void Dispatcher::RunTaken(QueuedJob* node)
{
    ThreadData* job = node->job;
    delete node;
    if (job->state.load() == ThreadData::Queued)
    {
        job->body->Run();
        int running = ThreadData::Queued;
        if (job->state.compare_exchange_strong(running, ThreadData::Done))
            return; // the owner's again
    }
    // Abandoned before or while it ran.
    delete job;
}

bool Dispatcher::RunOneQueued()
{
    if (m_queued.load() == 0)
        return false;
    bool expected = false;
    if (!m_consumer.compare_exchange_strong(expected, true))
        return false;
    QueuedJob* node = m_queue.Pop();
    if (node)
        m_queued.fetch_sub(1);
    m_consumer.exchange(false);
    if (!node)
        return false;
    RunTaken(node);
    return true;
}

bool Dispatcher::WatchQueue(const std::atomic<bool>& stop) const
{
    const auto until = std::chrono::steady_clock::now() + kSpinTime;
    for (;;)
    {
        for (unsigned i = 0; i < kPausesPerClockRead; ++i)
        {
            if (m_queued.load(std::memory_order_relaxed) > 0)
                return true;
            CpuRelax();
        }
        if (stop.load(std::memory_order_relaxed) || std::chrono::steady_clock::now() >= until)
            return m_queued.load() > 0;
    }
}

void Dispatcher::Park(const std::atomic<bool>& stop)
{
    // The ticket is read before the queue is looked at, so a job pushed after
    // that look moves the ticket on and the wait returns at once.
    const unsigned ticket = m_wake.load();
    m_sleepers.fetch_add(1);
    if (m_queued.load() == 0 && !stop.load())
        m_wake.wait(ticket);
    m_sleepers.fetch_sub(1);
}

void Dispatcher::Wake()
{
    if (m_sleepers.load() == 0)
        return;
    m_wake.fetch_add(1);
    m_wake.notify_one();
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
    Wake();
}

void Dispatcher::Wait(const JobHandle& handle)
{
    if (handle.State() != ThreadData::Queued)
        return;
    const auto until = std::chrono::steady_clock::now() + kSpinTime;
    for (unsigned polls = 1; handle.State() == ThreadData::Queued; ++polls)
    {
        if (polls % kPausesPerClockRead != 0 || std::chrono::steady_clock::now() < until)
            CpuRelax();
        else
            std::this_thread::sleep_for(std::chrono::nanoseconds(1));
    }
}

void Dispatcher::WaitHelping(const JobHandle& handle)
{
    Dispatcher& dispatcher = Instance();
    while (handle.State() == ThreadData::Queued && dispatcher.RunOneQueued())
    {}
    Wait(handle);
}

void Dispatcher::Stop()
{
    m_running.store(0); // from here on, submitted jobs run on their submitter
    for (auto& w : m_workers)
        w->stop.store(true);
    m_wake.fetch_add(1);
    m_wake.notify_all();
    for (auto& w : m_workers)
        if (w->thread.joinable())
            w->thread.join();
    m_workers.clear();
}
