// The customers' and the cooks' early updates run in parallel chunks on the
// workers beside the frame's animation job; their animation requests and
// turns must not race that job or each other's obstacle rays.
#include <gtest/gtest.h>

#include "Engine/Audio/SoundComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/NPC/ChefBehaviour.h"
#include "tests/scripts_npc/CustomerFixture.h"

// Runs the town with worker threads on. The thread count is set by hand so that the split of the
// work does not depend on the machine running the test.
class CustomerPassTest : public CustomerTownTest
{
protected:
    void SetUp() override
    {
        CustomerTownTest::SetUp();
        UpdateOrderDetails::HardwareThreads = 4;
        Dispatcher::Instance().Init(3);
    }
};

// The checks hold for any interleaving of the workers, so no exact positions or sales are
// compared.
TEST_F(CustomerPassTest, TwelveCustomersAndTwoCooksRunTheirFramesOnTheWorkers)
{
    AddQueue(3.0f);
    AddQueue(2.0f, 700.0f);
    for (int i = 0; i < 3; ++i)
        AddSeat(Vec3(500.0f + 40.0f * i, 80, 2500));
    for (int i = 0; i < 2; ++i)
    {
        Entity* cook = Put("Scn1", "Chef");
        cook->AddComponent<ModelRenderer>();
        // The order is fixed: ChefBehaviour takes its sound from child 0 and its particles from
        // child 1. The hierarchy component is added once, on the first pass.
        for (int part = 0; part < 2; ++part)
        {
            Entity* child = Put("Scn1", "Part");
            if (part == 0)
                child->AddComponent<SoundComponent>();
            else
                child->AddComponent<ParticleEmitter_2>();
            if (!cook->GetComponent<HierarchyComponent>())
                cook->AddComponent<HierarchyComponent>();
            cook->GetComponent<HierarchyComponent>()->AddChild(child->GetHandle());
        }
        AddScript<ChefBehaviour>(cook);
    }
    Entity* player = Put("Scn1", "Player");
    player->GetComponent<Transform>()->trans_ = Vec3(1000, 143, 3000);
    Game().playerRef = player->GetHandle();
    level->Start();
    std::vector<CustomerAI*> crowd;
    // Four columns and three rows, 30 units apart: walker 5 stands at x 830, z 3630. Standing this
    // close, they get in each other's way.
    for (int i = 0; i < 12; ++i)
        crowd.push_back(AddWalker(Vec3(800.0f + 30.0f * (i % 4), 143, 3600.0f + 30.0f * (i / 4))));
    level->ProcessLifecycle();
    NPCManager::Instance().dailyQuota = 12;
    for (CustomerAI* c : crowd)
        c->activeCustomer = true;

    int waving = 0;
    // 2400 frames, enough for the crowd to leave Spawned and for a sale to happen.
    for (int frame = 0; frame < 60 * 40; ++frame)
    {
        Frame();
        // Waving is exclusive across all customers, so it is counted after each frame; a check at
        // the end would miss a brief overlap.
        int now = 0;
        for (CustomerAI* c : crowd)
            now += c->greeting ? 1 : 0;
        ASSERT_LE(now, 1) << "two customers wave at once";
        waving = std::max(waving, now);
    }
    int moved = 0;
    for (CustomerAI* c : crowd)
        moved += c->stateMachine.currentId != CustomerState::Spawned ? 1 : 0;
    EXPECT_EQ(moved, 12);
    EXPECT_GT(Game().Money, 15) << "nobody was served";
}
