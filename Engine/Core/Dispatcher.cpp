#include "Engine/Core/Dispatcher.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "Engine/Core/Random.h"
#include "Engine/Platform/Clock.h"

namespace
{
constexpr std::uint64_t kMaxBackoffNs = 1000000; // 1 ms

// An idle worker first yields, then sleeps for growing short times, so that
// an empty queue does not keep a core busy while a new job is still picked up
// within about a tenth of a millisecond.
void IdleWait(unsigned idleTurns)
{
    constexpr unsigned kYieldTurns = 64;
    if (idleTurns < kYieldTurns)
    {
        std::this_thread::yield();
        return;
    }
    const unsigned shift = std::min(idleTurns - kYieldTurns, 7u);
    const auto us = std::min(1u << shift, 100u);
    std::this_thread::sleep_for(std::chrono::microseconds(us));
}
}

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

void Dispatcher::WorkerThread::Run(std::atomic<bool>& consumerFlag, JobQueue& queue)
{
    std::mt19937& random = ThreadRandomEngine(); // seeded as the worker starts
    std::uint64_t backoff = kMaxBackoffNs;
    unsigned idleTurns = 0;
    while (!stop.load())
    {
        bool expected = false;
        while (!consumerFlag.compare_exchange_strong(expected, true))
        {
            expected = false;
            const std::uint64_t ns = std::uniform_int_distribution<std::uint64_t>(0, backoff)(random);
            if (ns)
                std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
            backoff = std::min(backoff * 2, kMaxBackoffNs);
        }
        QueuedJob* node = queue.Pop();
        consumerFlag.exchange(false);

        if (!node)
        {
            IdleWait(idleTurns++);
            continue;
        }
        ThreadData* job = node->job;
        delete node;
        idleTurns = 0;
        backoff = 1;
        if (job->state.load() == ThreadData::Queued)
        {
            job->body->Run();
            int running = ThreadData::Queued;
            if (job->state.compare_exchange_strong(running, ThreadData::Done))
                continue; // the owner's again
        }
        // Abandoned before or while it ran.
        delete job;
    }
}

// ---- Dispatcher ----

Dispatcher& Dispatcher::Instance()
{
    static Dispatcher dispatcher;
    return dispatcher;
}

Dispatcher::~Dispatcher() { Stop(); }

void Dispatcher::Init() { Init(Platform::HardwareThreadCount()); }

void Dispatcher::Init(unsigned workers)
{
    if (!m_workers.empty())
        return;
    workers = std::max(workers, 1u);
    for (unsigned i = 0; i < workers; ++i)
        m_workers.push_back(std::make_unique<WorkerThread>());
    for (auto& w : m_workers)
        w->thread = std::thread(&WorkerThread::Run, w.get(), std::ref(m_consumer), std::ref(m_queue));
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
}

void Dispatcher::Wait(const JobHandle& handle)
{
    for (unsigned polls = 0; handle.State() == ThreadData::Queued; ++polls)
    {
        if (polls < 1024)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::nanoseconds(1));
    }
}

void Dispatcher::Stop()
{
    m_running.store(0); // from here on, submitted jobs run on their submitter
    for (auto& w : m_workers)
        w->stop.store(true);
    for (auto& w : m_workers)
        if (w->thread.joinable())
            w->thread.join();
    m_workers.clear();
}
