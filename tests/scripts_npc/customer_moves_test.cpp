// What a customer does in a frame: the steering along its waypoints (braking
// in a queue, stepping aside in a walk, the passing test of the arrival),
// the patrol walker's round, and what it buys at the counter.
#include <gtest/gtest.h>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "tests/scripts_npc/CustomerFixture.h"

using namespace CustomerState;

namespace
{
class CustomerMovesTest : public CustomerTownTest
{
protected:
    void SetUp() override
    {
        CustomerTownTest::SetUp();
        PhysicsWorld::Instance().Init(); // the raycast's box
        level->Start();
    }

    // A customer at the origin walking north at 100 units a second toward a
    // waypoint far ahead, in the given move mode, with no force on it yet.
    CustomerAI* Walking(int mode)
    {
        CustomerAI* c = AddWalker(Vec3(0, 100, 0));
        c->speed = 350.0f;
        c->lookAhead = 80.0f;
        c->moveMode = mode;
        c->waypoints = {Vec3(0, 100, 2000)};
        c->body->velocity = Vec3(0, 0, 100);
        c->body->force = Vec3();
        return c;
    }

    // A customer in Buy that has just reached the counter, one tick on.
    CustomerAI* BuyAtTheCounter()
    {
        ShopQueueBehaviour* queue = AddQueue(3.0f);
        CustomerAI* c = AddWalker(queue->StartPos);
        c->stateMachine.SetState(Buy);
        c->target = queue;
        queue->customerCount = 1;
        c->phase = 2;
        c->arrived = true;
        Think(c, 0.1);
        return c;
    }

    static void Step(CustomerAI* c)
    {
        FrameClock::Instance().m_scaledDt = 1.0 / 60.0;
        c->EarlyUpdate(1.0 / 60.0);
    }
};

// In a queue a customer with someone close ahead brakes instead of seeking.
TEST_F(CustomerMovesTest, InAQueueAnObstacleAheadBrakes)
{
    CustomerAI* c = Walking(CustomerAI::Queue);
    AddWalker(Vec3(0, 100, 50));
    Step(c);
    EXPECT_LT(c->body->force.z, 0.0f) << "seeks on into the customer ahead";
    EXPECT_EQ(c->body->force.x, 0.0f);
}

// Walking, a customer steps sideways away from the side its obstacle is on.
TEST_F(CustomerMovesTest, WalkingAnObstacleAheadIsSteppedAroundOnTheFarSide)
{
    CustomerAI* c = Walking(CustomerAI::Walk);
    AddWalker(Vec3(15, 100, 50)); // ahead, a little to +x
    Step(c);
    EXPECT_LT(c->body->force.x, 0.0f) << "steps toward the obstacle's side, or not at all";
}

// The waypoint also counts as reached when the customer's last frame step
// came from within the arrival radius of its way to it, though it stands
// outside the radius now.
TEST_F(CustomerMovesTest, AWaypointPassedWithinOneFrameStepIsReached)
{
    CustomerAI* c = Walking(CustomerAI::Direct);
    c->arriveFactor = 0.01f;               // a radius of 3.5
    c->waypoints = {Vec3(0, 100, 50)};     // 50 ahead, outside the radius
    c->body->velocity = Vec3(0, 0, -1500); // a step of 25 back: from halfway there
    c->arrived = false;
    Step(c);
    EXPECT_TRUE(c->arrived);
    EXPECT_TRUE(c->waypoints.empty());
}

// A patrol walker walks its path point after point, round again from the
// first, until a random stop sends it to Idle.
TEST_F(CustomerMovesTest, APatrolWalkerWalksItsPointsInTurnAndRoundAgain)
{
    ThreadRandomEngine().seed(7);
    static const std::vector<Vec3> path = {Vec3(100, 100, 0), Vec3(200, 100, 0), Vec3(300, 100, 0)};
    CustomerAI* c = AddWalker(Vec3(0, 100, 0));
    c->patrolPath = &path;
    Think(c, 0.1); // Spawned -> Patrol: on the way to the first point
    ASSERT_EQ(c->stateMachine.currentId, Patrol);
    std::vector<Vec3> goals;
    for (int arrival = 0; arrival < 200 && c->stateMachine.currentId == Patrol; ++arrival)
    {
        ASSERT_FALSE(c->waypoints.empty());
        goals.push_back(c->waypoints.back());
        c->waypoints.clear();
        c->arrived = true;
        Think(c, 0.1);
    }
    EXPECT_EQ(c->stateMachine.currentId, Idle) << "a patrol never ends";
    ASSERT_GE(goals.size(), 4u) << "choose a seed with a longer round";
    for (std::size_t i = 0; i < goals.size(); ++i)
        EXPECT_EQ(goals[i], path[i % path.size()]) << i;
}

// At the counter a customer buys the first dish of its ranking that is on
// the player's menu; a cooked dish that is not on it is skipped.
TEST_F(CustomerMovesTest, AtTheCounterADishNotOnTheMenuIsSkipped)
{
    UserRecipe offMenu;
    offMenu.Price = 99;
    offMenu.Time = 3.0f;
    Game().UserRecipes[2] = offMenu;
    for (CustomerPreference& type : AIPreferences::Instance().entries)
        type.ranking = {{2, 0.0f}, {1, 1.0f}};
    const int money = Game().Money;
    CustomerAI* c = BuyAtTheCounter();
    EXPECT_EQ(Game().Money, money + 10) << "bought the dish that is not on the menu";
    EXPECT_EQ(c->phase, 3);
}

// A dish with time 0 is sold, but there is nothing to wait for or carry: the
// customer heads out at once toward a stroll.
TEST_F(CustomerMovesTest, ADishWithTimeZeroIsSoldWithNothingToCarry)
{
    Game().UserRecipes[1].Time = 0.0f;
    const int money = Game().Money;
    CustomerAI* c = BuyAtTheCounter();
    EXPECT_EQ(Game().Money, money + 10);
    EXPECT_EQ(c->phase, 6) << "waits at the counter for a dish that takes no time";
    ASSERT_FALSE(c->waypoints.empty());
    Think(c, 0.1);
    EXPECT_EQ(c->stateMachine.currentId, Wander);
}
} // namespace
