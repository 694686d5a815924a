#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "Engine/Platform/AddressWait.h"

using namespace Platform;

namespace
{
// Sleeps until the word leaves `from`, looking again after every return.
void SleepWhile(const std::atomic<unsigned>& word, unsigned from)
{
    for (unsigned seen = word.load(); seen == from; seen = word.load())
        WaitOnAddress(word, seen);
}
} // namespace

TEST(AddressWait, AWordThatMovedOnDoesNotPutTheCallerToSleep)
{
    std::atomic<unsigned> word{5};
    WaitOnAddress(word, 4); // would hang if it slept
    SUCCEED();
}

// The sleeper may look before or after the word moves on; either way it
// returns, whichever of the two threads gets there first.
TEST(AddressWait, OneSleeperWakesWhenTheWordMovesOn)
{
    for (int round = 0; round < 200; ++round)
    {
        std::atomic<unsigned> word{0};
        std::thread sleeper([&] { SleepWhile(word, 0); });
        if (round % 2)
            std::this_thread::yield();
        word.store(1);
        WakeByAddressSingle(word);
        sleeper.join();
    }
}

TEST(AddressWait, WakingAllReachesEverySleeper)
{
    std::atomic<unsigned> word{0};
    std::atomic<int> awake{0};
    std::vector<std::thread> sleepers;
    for (int i = 0; i < 6; ++i)
        sleepers.emplace_back([&] {
            SleepWhile(word, 0);
            awake.fetch_add(1);
        });
    // Most are asleep by then; the rest find the word moved on.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    word.store(1);
    WakeByAddressAll(word);
    for (std::thread& t : sleepers)
        t.join();
    EXPECT_EQ(awake.load(), 6);
}
