/*
 * Feeds the frame clock made-up nanosecond times and checks the real and scaled frame times that
 * come out, then checks tick conversion and the random ranges. The clock is one shared instance,
 * so its tests clear m_paused first instead of assuming a fresh state. The random ranges are
 * checked by seeding the shared engine and a local one alike and repeating the draws by hand.
 */
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>

#include "Engine/Core/FrameClock.h"
#include "Engine/Core/Random.h"

namespace
{
constexpr std::int64_t kMs = 1000000;

void Frame(FrameClock& c, std::int64_t& now, std::int64_t lengthNs)
{
    c.BeginFrameAt(now);
    now += lengthNs;
    c.EndFrameAt(now);
    now += 7 * kMs; // between frames (level change): never measured
}
} // namespace

TEST(FrameClock, StepsCapAndPause)
{
    FrameClock& c = FrameClock::Instance();
    c.m_paused = false;
    const double start = c.m_scaledTime;
    std::int64_t now = 1000 * kMs;

    Frame(c, now, 16 * kMs);
    EXPECT_DOUBLE_EQ(c.m_dt, 0.016);
    EXPECT_DOUBLE_EQ(c.m_scaledDt, 0.016);

    Frame(c, now, 500 * kMs); // a stall: capped
    EXPECT_DOUBLE_EQ(c.m_dt, FrameClock::MaxFrameTime);
    // The cap is 64 ms, so the 500 ms stall adds only 0.064 and brings the total since start to
    // 0.080.
    EXPECT_DOUBLE_EQ(c.m_scaledDt, 0.064);
    const double beforePause = c.m_scaledTime;
    EXPECT_DOUBLE_EQ(beforePause - start, 0.016 + 0.064);

    c.m_paused = true;
    Frame(c, now, 20 * kMs);
    EXPECT_DOUBLE_EQ(c.m_dt, 0.020); // real time keeps running
    EXPECT_EQ(c.m_scaledDt, 0.0);
    EXPECT_EQ(c.m_scaledTime, beforePause);

    c.m_paused = false;
    Frame(c, now, 10 * kMs);
    EXPECT_DOUBLE_EQ(c.m_scaledTime, beforePause + 0.010);
}

TEST(FrameClock, AnInstalledTimeSourceDrivesBeginAndEndFrame)
{
    // Static so that the lambda can change it without a capture. With one reading each, begin sees
    // 5025 ms and end 5050 ms.
    static std::int64_t now = 5000 * kMs;
    FrameClock& c = FrameClock::Instance();
    c.m_paused = false;
    FrameClock::timeSource = [] { return now += 25 * kMs; };
    c.BeginFrame();
    c.EndFrame();
    FrameClock::timeSource = nullptr;
    EXPECT_DOUBLE_EQ(c.m_dt, 0.025);
}

TEST(FrameClock, NanosecondConversionDoesNotOverflow)
{
    struct Case
    {
        std::int64_t counter, frequency, ns;
    };
    // In the last row the ticks make 300000000 whole seconds plus 7 ticks of 100 ns, hence the
    // final 700.
    const Case cases[] = {
        {0, 10000000, 0},
        {10000000, 10000000, 1000000000},
        {15, 10, 1500000000},
        // counter * 1e9 would overflow 64 bits here (about a year of 10 MHz ticks).
        {3000000000000007, 10000000, 300000000000000700},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameClock::ToNanoseconds(c.counter, c.frequency), c.ns);
    const std::int64_t a = FrameClock::NowNanoseconds();
    EXPECT_LE(a, FrameClock::NowNanoseconds());
}

TEST(Random, RangesOrderBoundsAndFollowTheEngine)
{
    for (int i = 0; i < 1000; ++i)
    {
        // The bounds come high first and must be swapped. The top is inclusive because a draw near
        // 2^32 rounds up to it as a float.
        const float f = RandomRange<float>(5.0f, 2.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 5.0f);
        const double d = RandomRange<double>(-1.0, 1.0);
        EXPECT_GE(d, -1.0);
        EXPECT_LT(d, 1.0);
    }
    EXPECT_EQ(RandomRange<float>(3.0f, 3.0f), 3.0f);

    // One draw per float, two per double, in a fixed order.
    std::mt19937& engine = ThreadRandomEngine();
    engine.seed(1234);
    std::mt19937 ref(1234);
    const float u = static_cast<float>(ref()) / 4294967296.0f;
    EXPECT_EQ(RandomRange<float>(0.0f, 10.0f), 10.0f * u);
    // This is the second output of ref, so the match holds only if the float took exactly one
    // draw.
    const double lo = static_cast<double>(ref());
    const double hi = static_cast<double>(ref());
    EXPECT_EQ(RandomRange<double>(0.0, 1.0), (lo + hi * 4294967296.0) / 18446744073709551616.0);
}
