// The customers' early update runs in parallel chunks on the workers; the
// greeting lock lets only one of them wave at the player at a time.
#include <gtest/gtest.h>

#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/UpdateOrderManager.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/NPC/CustomerAI.h"
#include "tests/game/NpcTownFixture.h"

// Runs the early update of 24 customers on several threads and checks that exactly one of them
// waves while the rest keep steering. SetUp builds the crowd around the player and puts each
// customer in a state where it may greet; EarlyPass then plays one frame at a time. The customers
// compete for the static greeting lock, so the number waving and the state of the lock must agree
// after each pass.
class CustomerCrowdTest : public NpcTownTest
{
protected:
    void SetUp() override
    {
        NpcTownTest::SetUp();
        savedThreads = UpdateOrderDetails::HardwareThreads;
        // The thread count is forced to 4, with three dispatcher workers, so the pass does not
        // depend on the machine running the test.
        UpdateOrderDetails::HardwareThreads = 4;
        Dispatcher::Instance().Init(3);
        MakeLevel("Crowd", {"Scn1"});
        Game().playerRef = Put("Scn1", "Player")->GetHandle();
        for (int i = 0; i < 24; ++i)
        {
            Entity* e = Put("Scn1", "Customer");
            // Places a grid of six columns and four rows, 10 units apart: customer 13 stands at x
            // = 10, z = 20.
            e->GetComponent<Transform>()->trans_ = Vec3(10.0f * (i % 6), 0.0f, 10.0f * (i / 6));
            e->AddComponent<RigidBodyComponent>()->velocity = Vec3(0, 0, 100);
            customers.push_back(AddScript<CustomerAI>(e));
        }
        level->Start();
        level->ProcessLifecycle();
        // Set after the start-up calls, so that nothing done there can overwrite the state. The
        // waypoints lie 3000 units away, which keeps the walkers busy throughout the test.
        for (CustomerAI* c : customers)
        {
            // Strolling, close to the player, free to wave.
            c->stateMachine.currentId = CustomerState::Wander;
            c->greetAllowed = true;
            c->moveMode = CustomerAI::Walk;
            c->waypoints.assign(2, Vec3(0, 0, 3000));
        }
        UpdateOrderDetails::RebuildUpdateList(ActiveSceneList::Instance());
    }
    void TearDown() override
    {
        UpdateOrderDetails::HardwareThreads = savedThreads;
        NpcTownTest::TearDown();
        // The lock is static and outlives the fixture. The test ends with a customer still waving,
        // so without this reset the next test would begin with the lock taken.
        CustomerAI::greetLock = false;
    }

    void EarlyPass()
    {
        Tick(1.0 / 60.0);
        UpdateOrderDetails::TimeStep = 1.0 / 60.0;
        using Manager = UpdateOrderDetails::UpdateManager<ScriptComponent>;
        Manager::Run({[](ScriptComponent& c, double dt) { c.EarlyUpdate(dt); }, 4, nullptr});
    }

    int Waving() const
    {
        int n = 0;
        for (const CustomerAI* c : customers)
            n += c->greeting ? 1 : 0;
        return n;
    }

    std::vector<CustomerAI*> customers;
};

TEST_F(CustomerCrowdTest, OneCustomerAtATimeWavesWhileTheOthersWalkOn)
{
    for (int frame = 0; frame < 30; ++frame)
    {
        EarlyPass();
        ASSERT_EQ(Waving(), 1) << "frame " << frame;
        ASSERT_TRUE(CustomerAI::greetLock.load());
    }
    CustomerAI* waving = *std::find_if(customers.begin(), customers.end(), [](CustomerAI* c) { return c->greeting; });
    // SetUp gave each body a speed of 100, so a zero velocity shows that greeting stopped this
    // customer.
    EXPECT_EQ(waving->body->velocity, Vec3());
    for (CustomerAI* c : customers)
    {
        if (c != waving)
            EXPECT_NE(c->body->force, Vec3()) << "a walker stopped steering";
    }

    // The wave ends after its five seconds; the lock goes free and another
    // customer may take it.
    for (int frame = 0; frame < 6 * 60; ++frame)
        EarlyPass();
    // The 30 earlier frames and these 360 make 6.5 seconds, past the first wave's five but short
    // of the end of a second one, so one other customer is still waving.
    EXPECT_FALSE(waving->greeting);
    EXPECT_FALSE(waving->greetAllowed);
    EXPECT_EQ(Waving(), 1);
}
