/*
 * Checks how RunOnAllProcessorsBut narrows and widens the set of processors a thread may run on.
 * An idle thread serves as the target; its set is read back from the system with SetOf and
 * compared with the calling thread's own set from OwnSet.
 */
#include <atomic>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <thread>

#include "Engine/Platform/Processors.h"

using namespace Platform;

namespace
{
cpu_set_t SetOf(std::thread& thread)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    pthread_getaffinity_np(thread.native_handle(), sizeof set, &set);
    return set;
}

cpu_set_t OwnSet()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    return set;
}

// A thread that waits until told to end.
struct Idle
{
    // Must stay declared before thread: members are initialised in order, and the lambda may read
    // the flag at once.
    std::atomic<bool> end{false};
    std::thread thread{[this] {
        while (!end.load())
            std::this_thread::yield();
    }};
    // Also runs when a failed ASSERT returns early; destroying a std::thread that is still
    // joinable would terminate the process.
    ~Idle()
    {
        end.store(true);
        thread.join();
    }
};
} // namespace

TEST(Processors, AThreadKeptOffAProcessorMayRunOnEveryOtherAndLaterOnAll)
{
    cpu_set_t all = OwnSet();
    if (CPU_COUNT(&all) < 2)
        GTEST_SKIP() << "one processor: there is no other to run on";
    const int here = CurrentProcessor();
    ASSERT_GE(here, 0);
    ASSERT_TRUE(CPU_ISSET(here, &all));
    Idle idle;

    ASSERT_TRUE(RunOnAllProcessorsBut(idle.thread, here));
    cpu_set_t kept = SetOf(idle.thread);
    EXPECT_FALSE(CPU_ISSET(here, &kept));
    CPU_CLR(here, &all);
    EXPECT_TRUE(CPU_EQUAL(&kept, &all)) << "every other processor stays allowed";

    // No processor is numbered -1, so nothing is left out and the caller's full set comes back.
    ASSERT_TRUE(RunOnAllProcessorsBut(idle.thread, -1));
    cpu_set_t back = SetOf(idle.thread);
    cpu_set_t own = OwnSet();
    EXPECT_TRUE(CPU_EQUAL(&back, &own));
}

// The caller's own set bounds the result: a caller held to one processor
// cannot keep a thread off it, and leaves the thread as it was.
TEST(Processors, ACallerHeldToOneProcessorLeavesTheThreadAsItWas)
{
    cpu_set_t all = OwnSet();
    Idle idle;
    const cpu_set_t before = SetOf(idle.thread);
    // Starts as true so that the false expected below has to come from the call.
    bool kept = true;
    // The narrowing is done on a separate thread, so the test's own thread keeps its full set for
    // later tests.
    std::thread caller([&] {
        int only = 0;
        while (!CPU_ISSET(only, &all))
            ++only;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(only, &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        kept = RunOnAllProcessorsBut(idle.thread, only);
    });
    caller.join();
    EXPECT_FALSE(kept);
    cpu_set_t after = SetOf(idle.thread);
    EXPECT_TRUE(CPU_EQUAL(&after, &before));
}
