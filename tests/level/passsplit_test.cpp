#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>

#include "Engine/Core/UpdateOrder.h"

using UpdateOrderDetails::PassCost;
using UpdateOrderDetails::SplitTuner;

namespace
{
// Runs `frames` updates of 1000 entities through the tuner, each taking what
// `seconds` says for its chunk limit and the limit of the update before (a
// change costs the first update after it); returns how often each limit ran.
using Model = std::function<double(unsigned chunks, unsigned before)>;
std::map<unsigned, int> Simulate(SplitTuner& tuner, int frames, unsigned useful, const Model& seconds)
{
    static unsigned before = 1;
    std::map<unsigned, int> picks;
    for (int i = 0; i < frames; ++i)
    {
        const unsigned chunks = tuner.Choose(8, useful);
        ++picks[chunks];
        tuner.Record(seconds(chunks, before), 1000);
        before = chunks;
    }
    return picks;
}

int Count(const std::map<unsigned, int>& picks, unsigned chunks)
{
    const auto it = picks.find(chunks);
    return it == picks.end() ? 0 : it->second;
}

// 800 us of work a split shares out, 40 us per chunk it hands off: 4 chunks
// (360 us) is the fastest of 1, 2, 4 and 8.
double Idle(unsigned chunks, unsigned)
{
    return 800e-6 / chunks + 40e-6 * chunks;
}

class SplitTest : public ::testing::Test
{
protected:
    void SetUp() override { saved = UpdateOrderDetails::MinChunkSeconds; }
    void TearDown() override { UpdateOrderDetails::MinChunkSeconds = saved; }
    double saved = 0.0;
};
} // namespace

TEST_F(SplitTest, APassSplitsOnlyIntoChunksItsWorkFills)
{
    UpdateOrderDetails::MinChunkSeconds = 40e-6;
    PassCost cost;
    EXPECT_EQ(cost.Limit(8, 1000), 1u) << "nothing learnt yet";
    cost.Record(60e-6, 1000); // 60 us: not two chunks' worth
    EXPECT_EQ(cost.Limit(8, 1000), 1u);
    EXPECT_EQ(cost.Limit(8, 4000), 6u) << "four times the members, four times the work";
    EXPECT_EQ(cost.Limit(4, 4000), 4u);
    UpdateOrderDetails::MinChunkSeconds = 0.0;
    EXPECT_EQ(cost.Limit(8, 1000), 8u) << "without a floor every requested chunk";
}

// On a busy machine a chunk is often preempted and times its wait too: a
// pass of 200 us must not split for runs that took milliseconds waiting,
// yet work that grows for good is followed within a few runs.
TEST_F(SplitTest, APassCostIsItsWorkNotTheMachinesWaits)
{
    UpdateOrderDetails::MinChunkSeconds = 1e-3;
    PassCost cost;
    for (int run = 0; run < 40; ++run)
    {
        cost.Record(run % 2 ? 5e-3 : 200e-6, 10000);
        ASSERT_EQ(cost.Limit(8, 10000), 1u) << "run " << run;
    }
    for (unsigned run = 0; run < PassCost::Runs; ++run)
        cost.Record(run % 3 ? 4e-3 : 9e-3, 10000);
    EXPECT_EQ(cost.Limit(8, 10000), 4u) << "four milliseconds of work at the least";
}

TEST_F(SplitTest, NothingWorthSplittingStaysWhole)
{
    SplitTuner tuner;
    EXPECT_EQ(Simulate(tuner, 3000, 1, Idle), (std::map<unsigned, int>{{1u, 3000}}));
}

TEST_F(SplitTest, ClimbsToTheFastestLimitAndStays)
{
    SplitTuner tuner;
    Simulate(tuner, 40, 8, Idle);
    const auto picks = Simulate(tuner, 2000, 8, Idle);
    EXPECT_GT(Count(picks, 4), 1800);
    EXPECT_EQ(Count(picks, 1), 0) << "only neighbours are tried";
}

// What a split gains in its own pass the next pass loses reading the
// components back from other cores, and the first update after a change
// pays for the move: the tuner judges whole updates and counts none of those.
TEST_F(SplitTest, JudgesWholeUpdatesAndNotTheUpdateAfterAChange)
{
    SplitTuner tuner;
    auto cacheBound = [](unsigned chunks, unsigned before) {
        return (chunks == 1 ? 300e-6 : 330e-6) + (chunks != before ? 2e-3 : 0.0);
    };
    const auto picks = Simulate(tuner, 4000, 8, cacheBound);
    EXPECT_GT(Count(picks, 1), 3850);
}

// The machine gets busy: a split now waits for descheduled workers and is
// far slower than one chunk. The tuner falls back within a few updates,
// tries a split ever more rarely, and climbs back once splits pay again.
TEST_F(SplitTest, FallsBackWhenSplitsStopPayingAndComesBack)
{
    SplitTuner tuner;
    Simulate(tuner, 200, 8, Idle);
    auto busy = [](unsigned chunks, unsigned) { return chunks == 1 ? 840e-6 : 5e-3; };
    const auto settling = Simulate(tuner, 30, 8, busy);
    EXPECT_GE(Count(settling, 1), 15);
    const auto picks = Simulate(tuner, 6000, 8, busy);
    EXPECT_GT(Count(picks, 1), 5900) << "a losing split is tried ever more rarely";

    const auto idle = Simulate(tuner, 4000, 8, Idle);
    EXPECT_GT(Count(idle, 4), 2500);
}

// A loaded machine: any update may wait for a preempted thread, at random and
// often for longer than all a split gains. Waits only ever add time, so the
// tuner keeps to the limit that is fastest when nothing waits.
TEST_F(SplitTest, KeepsTheFastestLimitThroughRandomWaits)
{
    struct Case
    {
        double waitShare; // of the updates, those that wait
        double longest;   // seconds a wait may take
    };
    for (const Case c : {Case{0.1, 8e-3}, Case{0.3, 12e-3}, Case{0.5, 6e-3}})
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> uniform(0.0, 1.0);
        // Most of an update is one pass that splits well up to 8 chunks.
        auto loaded = [&](unsigned chunks, unsigned before) {
            const double speedup = chunks == 1 ? 1.0 : chunks == 2 ? 1.8 : chunks == 4 ? 2.8 : 3.4;
            const double wait = uniform(random) < c.waitShare ? c.longest * uniform(random) : 0.0;
            return 3.4e-3 + 9.5e-3 / speedup + wait + (chunks != before ? 2e-3 : 0.0);
        };
        SplitTuner tuner;
        Simulate(tuner, 40, 8, loaded);
        const auto picks = Simulate(tuner, 4000, 8, loaded);
        EXPECT_GT(Count(picks, 8), 3600) << "waits in " << c.waitShare << " of the updates";
        EXPECT_LT(Count(picks, 1) + Count(picks, 2), 40) << "waits in " << c.waitShare << " of the updates";
    }
}

// With one worker beside it, a split often waits for that worker to wake or
// to get its core back: its best updates are faster than one chunk, most are
// slower. The frame keeps one chunk.
TEST_F(SplitTest, ASplitThatIsUsuallySlowerStaysWholeThoughItsBestIsFaster)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    auto oneWorker = [&](unsigned chunks, unsigned) {
        if (chunks == 1)
            return 10e-3;
        return 6e-3 + (uniform(random) < 0.7 ? 6e-3 + 2e-3 * uniform(random) : 0.0);
    };
    SplitTuner tuner;
    Simulate(tuner, 40, 2, oneWorker);
    const auto picks = Simulate(tuner, 4000, 2, oneWorker);
    EXPECT_GT(Count(picks, 1), 3500);
}

// The work of the largest pass fills seven chunks of the least worthwhile
// size, and more chunks keep paying: the tuner may go to 8, which the pass
// itself caps at 7. Without that it would stop at 4.
TEST_F(SplitTest, WorkForSevenChunksMayUseTheCandidateOfEight)
{
    auto scales = [](unsigned chunks, unsigned) { return 7e-3 / chunks + 20e-6 * chunks; };
    SplitTuner tuner;
    Simulate(tuner, 60, 7, scales);
    const auto picks = Simulate(tuner, 2000, 7, scales);
    EXPECT_GT(Count(picks, 8), 1800);
    SplitTuner three;
    Simulate(three, 60, 3, scales);
    EXPECT_EQ(Count(Simulate(three, 2000, 3, scales), 8), 0) << "work for three chunks goes no further than 4";
}
