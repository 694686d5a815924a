#include <functional>
#include <gtest/gtest.h>
#include <map>

#include "Engine/Core/UpdateOrder.h"

using UpdateOrderDetails::PassCost;

namespace
{
// Runs a pass of `members` components `runs` times, each run taking what
// `seconds` says for its chunk count; returns how often each count ran.
std::map<unsigned, int> Simulate(PassCost& cost, int runs, unsigned allowed, std::size_t members,
                                 const std::function<double(unsigned)>& seconds)
{
    std::map<unsigned, int> picks;
    for (int i = 0; i < runs; ++i)
    {
        const unsigned chunks = cost.Chunks(allowed, members);
        ++picks[chunks];
        cost.Record(chunks, seconds(chunks), members);
    }
    return picks;
}

class PassCostTest : public ::testing::Test
{
protected:
    void SetUp() override { saved = UpdateOrderDetails::MinChunkSeconds; }
    void TearDown() override { UpdateOrderDetails::MinChunkSeconds = saved; }
    double saved = 0.0;
};
} // namespace

TEST_F(PassCostTest, WithoutAFloorEveryPassTakesTheChunksItAllows)
{
    UpdateOrderDetails::MinChunkSeconds = 0.0;
    PassCost cost;
    EXPECT_EQ(cost.Chunks(8, 1000), 8u);
    EXPECT_EQ(cost.Chunks(1, 1000), 1u);
}

TEST_F(PassCostTest, APassTooSmallToPayForAHandOffIsNeverSplit)
{
    UpdateOrderDetails::MinChunkSeconds = 40e-6;
    PassCost cost;
    // 60 us of work: two chunks of 30 us would each hold less than the floor.
    const auto picks = Simulate(cost, 2000, 15, 1000, [](unsigned c) { return 60e-6 / c + 5e-6 * c; });
    EXPECT_EQ(picks, (std::map<unsigned, int>{{1u, 2000}}));
}

// A split costs its hand-offs: 800 us of work and 40 us per chunk make 4
// chunks the fastest (360 us) of 1, 2, 4 and 8. The pass climbs there, stays,
// and tries its neighbours only now and then.
TEST_F(PassCostTest, ClimbsToTheFastestCountAndStays)
{
    UpdateOrderDetails::MinChunkSeconds = 40e-6;
    PassCost cost;
    auto seconds = [](unsigned c) { return 800e-6 / c + 40e-6 * c; };
    Simulate(cost, 10, 8, 1000, seconds);
    const auto picks = Simulate(cost, 1000, 8, 1000, seconds);
    EXPECT_GT(picks.at(4), 950);
    EXPECT_EQ(picks.count(1), 0u) << "only neighbours are tried";
}

// The machine gets busy: a split now waits for descheduled workers and is
// far slower than one chunk. The pass falls back within a few runs and tries
// a split again less and less often.
TEST_F(PassCostTest, FallsBackToOneChunkWhenSplitsStopPayingAndRarelyTriesAgain)
{
    UpdateOrderDetails::MinChunkSeconds = 40e-6;
    PassCost cost;
    Simulate(cost, 200, 8, 1000, [](unsigned c) { return 800e-6 / c + 40e-6 * c; });
    auto busy = [](unsigned c) { return c == 1 ? 840e-6 : 5e-3; };
    const auto settling = Simulate(cost, 20, 8, 1000, busy);
    EXPECT_GE(settling.count(1) ? settling.at(1) : 0, 10);
    const auto picks = Simulate(cost, 4000, 8, 1000, busy);
    EXPECT_GT(picks.at(1), 3980) << "a losing split is tried ever more rarely";

    // And back: once splits pay again, the pass climbs back.
    const auto idle = Simulate(cost, 3000, 8, 1000, [](unsigned c) { return 800e-6 / c + 40e-6 * c; });
    EXPECT_GT(idle.count(4) ? idle.at(4) : 0, 2000);
}
