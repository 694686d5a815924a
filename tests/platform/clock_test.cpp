/*
 * Checks how a reported thread count and a text cap combine, and that the performance counter
 * advances in nanoseconds.
 */
#include <gtest/gtest.h>

#include "Engine/Platform/Clock.h"

using namespace Platform;

TEST(ThreadCount, NeverBelowOneAndCappedByPositiveNumbersOnly)
{
    // A cap can only lower the count: 8 with "16" stays 8. Text that is not wholly a positive
    // number is ignored.
    struct Case
    {
        unsigned reported;
        const char* cap;
        unsigned expected;
    } cases[] = {
        {8, nullptr, 8}, {0, nullptr, 1}, {8, "2", 2}, {8, "16", 8}, {8, "0", 8}, {8, "-3", 8},
        {8, "abc", 8},   {8, "3x", 8},    {8, "", 8},  {0, "4", 1},  {8, "1", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CappedThreadCount(c.reported, c.cap), c.expected)
            << c.reported << " cap " << (c.cap ? c.cap : "(none)");
    EXPECT_GE(HardwareThreadCount(), 1u);
}

TEST(Clock, MonotonicNanosecondCounter)
{
    std::int64_t f = 0, a = 0, b = 0;
    ASSERT_TRUE(QueryPerformanceFrequency(&f));
    EXPECT_EQ(f, 1000000000LL);
    QueryPerformanceCounter(&a);
    SleepMilliseconds(5);
    QueryPerformanceCounter(&b);
    // Allows 1 ms below the 5 ms sleep.
    EXPECT_GE(b - a, 4000000LL);
    EXPECT_LT(b - a, 2000000000LL);
}
