/*
 * Turns CLOCK_MONOTONIC into a nanosecond tick count that the millisecond counter builds on,
 * sleeps for relative spans and derives a thread count from the hardware and an environment cap.
 */
#include "Engine/Platform/Clock.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace Platform
{

std::int64_t PerformanceCounter()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

std::int64_t PerformanceFrequency()
{
    return 1000000000LL;
}

int QueryPerformanceCounter(std::int64_t* count)
{
    if (!count)
        return 0;
    *count = PerformanceCounter();
    return 1;
}

int QueryPerformanceFrequency(std::int64_t* frequency)
{
    if (!frequency)
        return 0;
    *frequency = PerformanceFrequency();
    return 1;
}

std::uint32_t TickCount()
{
    // The first call fixes the zero point; the 32-bit result wraps after about 49.7 days.
    static const std::int64_t start = PerformanceCounter();
    return std::uint32_t((PerformanceCounter() - start) / 1000000LL);
}

void SleepNanoseconds(std::int64_t ns)
{
    if (ns <= 0)
        return;
    timespec ts{time_t(ns / 1000000000LL), long(ns % 1000000000LL)};
    // A signal ends nanosleep early and leaves the unslept rest in ts, so the loop goes on with
    // that rest.
    while (nanosleep(&ts, &ts) == -1 && errno == EINTR)
    {}
}

void SleepMilliseconds(std::int64_t ms)
{
    SleepNanoseconds(ms * 1000000LL);
}

unsigned CappedThreadCount(unsigned reported, const char* cap)
{
    unsigned n = reported == 0 ? 1 : reported;
    if (cap && *cap)
    {
        // With 8 reported, "4" gives 4, while "16", "0" and "4x" leave 8.
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(cap, &end, 10);
        // Only a whole positive number caps; anything else is ignored.
        if (errno == 0 && end != cap && *end == '\0' && v > 0 && static_cast<unsigned long>(v) < n)
            n = unsigned(v);
    }
    return n;
}

unsigned HardwareThreadCount()
{
    return CappedThreadCount(std::thread::hardware_concurrency(), std::getenv("HEARTHWICK_WORKERS"));
}

} // namespace Platform
