// Restaurant customers: the shipped walker, full queues and seats, and a
// crowd from the harbour to the counter, the seats and home again.
#include <cmath>
#include <gtest/gtest.h>

#include "Engine/Audio/SoundComponent.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/NPC/ChefBehaviour.h"
#include "Engine/Scripts/NPC/NPCFishingBehaviour.h"
#include "Game/NPCManager.h"
#include "Game/NavGraph.h"
#include "tests/scripts_npc/CustomerFixture.h"

using namespace CustomerState;

// Spawns one walker through the fixture and checks the parts that the other tests take for
// granted: the cached transform, body, renderer and hierarchy pointers, the inactive collider and
// the model name. ASSERT guards each pointer that is read further down, so a missing part ends the
// test instead of crashing it.
TEST_F(CustomerTownTest, TheShippedWalkerHasEverythingACustomerUses)
{
    level->Start();
    CustomerAI* c = AddWalker(Vec3(0, 143, 0));
    ASSERT_NE(c, nullptr);
    Entity* e = c->owner->owner;
    EXPECT_NE(c->transform, nullptr);
    EXPECT_NE(c->body, nullptr);
    ASSERT_NE(c->renderer, nullptr);
    EXPECT_EQ(c->body->gravity, 0.0f);
    const auto* collider = e->GetComponent<ColliderComponent>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->active) << "walkers would push the player about";
    EXPECT_FALSE(collider->IgnoreRaycast) << "queueing needs the others' rays to see it";
    ASSERT_NE(c->hierarchy, nullptr);
    ASSERT_FALSE(c->hierarchy->children.empty());
    // The emote is looked up as the billboard of the first child, so the order of the archetype's
    // children matters here. It has to start switched off.
    const auto* emote = c->hierarchy->children.front().Get<Entity>()->GetComponent<BillboardComponent>();
    ASSERT_NE(emote, nullptr);
    EXPECT_FALSE(emote->m_active);
    // A walker without a patrol path counts as a customer; the next test turns one into a patrol
    // walker by assigning a path.
    EXPECT_EQ(c->patrolPath, nullptr);
    EXPECT_LT(c->customerType, 5);
    // The model number is the type plus 2: types 0 to 4 give NPC_02 to NPC_06, so type 3 must show
    // "NPC_05_Animations.lmf".
    EXPECT_EQ(c->renderer->m_modelName, "NPC_0" + std::to_string(c->customerType + 2) + "_Animations.lmf");
    EXPECT_EQ(e->archetypeIndex, Factory::Instance().GetArchetypeIndex("PatrolNPC"));
}

// A refused graph gives customers that stand idle, customer and patrol
// walker alike: without it every walk would cut through the town's walls.
TEST_F(CustomerTownTest, WithARefusedGraphEveryoneStandsIdle)
{
    AddQueue(4.0f);
    level->Start();
    // The walker keeps only a pointer to this list. Static storage keeps the list alive until
    // after the fixture has torn the level down.
    static const std::vector<Vec3> patrol = {Vec3(0, 100, 0), Vec3(500, 100, 0)};
    CustomerAI* customer = AddWalker(Vec3(900, 100, 4000));
    customer->activeCustomer = true;
    CustomerAI* walker = AddWalker(Vec3(0, 100, 100));
    walker->patrolPath = &patrol;
    // After the first customer, whose creation loads the graph.
    const NavGraph saved = CustomerNavGraph();
    CustomerNavGraph().Refuse();
    // Sixty thinks of one second each, so a walker that would leave Idle after some wait has ample
    // time to do it.
    for (int second = 0; second < 60; ++second)
        for (CustomerAI* c : {customer, walker})
            Think(c, 1.0);
    for (CustomerAI* c : {customer, walker})
    {
        EXPECT_EQ(c->stateMachine.currentId, Idle) << (c == walker ? "walker" : "customer");
        EXPECT_TRUE(c->waypoints.empty());
        EXPECT_EQ(c->moveMode, CustomerAI::Stopped);
    }
    // The graph is shared beyond this test, so it is put back. The checks above are EXPECTs, which
    // do not return, so a failure still reaches this line.
    CustomerNavGraph() = saved;
}

// Drives two customers by hand through the same full queue. The first sees a place come free
// during its retries, the second uses its retries up.
TEST_F(CustomerTownTest, ACustomerFindingEveryQueueFullWaitsRetriesAndThenStrolls)
{
    ShopQueueBehaviour* queue = AddQueue(1.0f);
    level->Start();
    // One customer in a queue made for one: the queue is full before anybody looks at it.
    queue->customerCount = 1;
    CustomerAI* c = AddWalker(Vec3(900, 100, 4000));
    c->stateMachine.SetState(Idle);
    c->stateMachine.currentId = Idle;
    // From phase 2 of Idle the next think decides to go shopping. The phase is written after the
    // state, so the customer resumes there and not at the start of Idle.
    c->phase = 2;
    Think(c, 0.1);
    ASSERT_EQ(c->stateMachine.currentId, Buy);
    // Phase 6 of Buy is the wait for a place: no route is planned, and the customer looks again
    // after a pause. A think of 3.1 s is long enough for one look.
    EXPECT_EQ(c->phase, 6);
    EXPECT_TRUE(c->waypoints.empty());

    // The queue frees up before the customer gives up: it joins.
    Think(c, 3.1);
    EXPECT_EQ(c->retries, 1);
    EXPECT_EQ(c->phase, 6);
    queue->customerCount = 0;
    Think(c, 3.1);
    EXPECT_EQ(c->phase, 0);
    // The place is counted when the customer sets out, not when it arrives: the count goes from 0
    // to 1 while the waypoints are still ahead of it.
    EXPECT_EQ(queue->customerCount, 1);
    EXPECT_FALSE(c->waypoints.empty());

    // Another finds it full for three looks and strolls on instead.
    CustomerAI* late = AddWalker(Vec3(900, 100, 4000));
    late->stateMachine.SetState(Idle);
    late->stateMachine.currentId = Idle;
    late->phase = 2;
    Think(late, 0.1);
    ASSERT_EQ(late->stateMachine.currentId, Buy);
    // Bounded by MaxRetries and left early once the state changes, so the test does not depend on
    // which look makes the customer give up.
    for (int look = 0; look < CustomerAI::MaxRetries && late->stateMachine.currentId == Buy; ++look)
        Think(late, 3.1);
    Think(late, 0.1);
    EXPECT_EQ(late->stateMachine.currentId, Wander);
    // The one place counted belongs to the first customer. Someone who did not join must not take
    // it off the count on leaving.
    EXPECT_EQ(queue->customerCount, 1) << "the giving-up customer changed the queue's count";
    EXPECT_TRUE(late->greetAllowed);
}

// The seat version of the retry test, with a dish in hand: giving up must also remove the dish,
// and must leave the seat to whoever has it.
TEST_F(CustomerTownTest, ACustomerFindingEverySeatTakenEatsUpStandingAndStrolls)
{
    SeatBehaviour* seat = AddSeat(Vec3(500, 80, 2500));
    level->Start();
    seat->isFree = false;
    CustomerAI* c = AddWalker(Vec3(900, 100, 3000));
    Entity* food = Factory::Instance().CreateFromArchetype("FoodModel", *level->GetScene("Scn1")).Get<Entity>();
    c->hierarchy->AddChild(food->GetHandle());
    // A handle and not the pointer is kept, because the dish is destroyed below: the handle then
    // resolves to null, while the pointer would dangle.
    const Handle foodHandle = food->GetHandle();
    c->stateMachine.SetState(Buy);
    c->stateMachine.currentId = Buy;
    c->phase = 5;
    Think(c, 0.1);
    ASSERT_EQ(c->stateMachine.currentId, Eat);
    // Phase 3 of Eat is the wait for a seat, on the spot and without a route.
    EXPECT_EQ(c->phase, 3);
    EXPECT_TRUE(c->waypoints.empty());
    for (int look = 0; look < CustomerAI::MaxRetries; ++look)
        Think(c, 3.1);
    Think(c, 0.1);
    EXPECT_EQ(c->stateMachine.currentId, Wander);
    EXPECT_FALSE(seat->isFree) << "a seat the customer never had was freed";
    // Destruction is carried out here, so the handle can only be checked after this call.
    level->ProcessLifecycle();
    EXPECT_EQ(foodHandle.Get<Entity>(), nullptr) << "the dish is still carried";

    // With a seat free on a later look the customer takes it.
    seat->isFree = true;
    seat->isFree = false;
    CustomerAI* second = AddWalker(Vec3(900, 100, 3000));
    second->stateMachine.SetState(Buy);
    second->stateMachine.currentId = Buy;
    second->phase = 5;
    Think(second, 0.1);
    ASSERT_EQ(second->phase, 3);
    seat->isFree = true;
    // The look after the pause finds the seat free and reserves it at once: phase 0 with a route,
    // and isFree already false before the customer has sat down.
    Think(second, 3.1);
    EXPECT_EQ(second->phase, 0);
    EXPECT_FALSE(seat->isFree);
    EXPECT_FALSE(second->waypoints.empty());
}

// greetLock is one flag shared by all customers. Whoever waves holds it, so a customer destroyed
// while waving has to release it.
TEST_F(CustomerTownTest, AWavingCustomerThatGoesAwayGivesTheGreetingBack)
{
    level->Start();
    Entity* player = Put("Scn1", "Player");
    player->GetComponent<Transform>()->trans_ = Vec3(50, 143, 0);
    Game().playerRef = player->GetHandle();
    CustomerAI* c = AddWalker(Vec3(0, 143, 0));
    c->stateMachine.currentId = Wander;
    c->greetAllowed = true;
    c->EarlyUpdate(1.0 / 60.0);
    ASSERT_TRUE(c->greeting);
    ASSERT_TRUE(CustomerAI::greetLock.load());
    Entity* e = c->owner->owner;
    e->scene->DestroyEntity(e->GetHandle());
    // From here on c points to a destroyed script; only the static lock may be read.
    level->ProcessLifecycle();
    EXPECT_FALSE(CustomerAI::greetLock.load()) << "no customer could ever wave again";

    CustomerAI* next = AddWalker(Vec3(0, 143, 10));
    next->stateMachine.currentId = Wander;
    next->greetAllowed = true;
    next->EarlyUpdate(1.0 / 60.0);
    EXPECT_TRUE(next->greeting);
}

// Spawn to leaving: more customers than the counter and the seats can take at
// once. Everyone gets served in turn or gives up and strolls, nobody blocks
// the quota, and at closing time everyone goes home.
TEST_F(CustomerTownTest, ACrowdSharesAFullQueueAndOneSeatAndAllGoHomeAtClosing)
{
    ShopQueueBehaviour* queue = AddQueue(1.0f);
    SeatBehaviour* seat = AddSeat(Vec3(500, 80, 2500));
    level->Start();
    level->ProcessLifecycle();
    NPCManager& npcs = NPCManager::Instance();
    npcs.dailyQuota = 4;
    // Remembered before the run, since only the income earned during it counts.
    const int money = Game().Money;

    int mostCustomers = 0;
    bool queueOverfull = false;
    constexpr int Minute = 60 * 60;
    for (int frame = 0; frame < 4 * Minute; ++frame)
    {
        npcs.UpdatePatrolSpawns();
        Frame();
        // The peak is recorded because customers come and go. It must be exactly 4: the quota is
        // reached and not exceeded.
        mostCustomers = std::max(mostCustomers, static_cast<int>(npcs.customers.size()));
        // The flag stays set once raised, so a single overfull frame out of the 14400 is enough to
        // fail the test.
        queueOverfull = queueOverfull || queue->customerCount > 1;
    }
    EXPECT_EQ(mostCustomers, 4);
    EXPECT_FALSE(queueOverfull);
    EXPECT_GE(Game().Money, money + 20) << "fewer than two dishes sold in four minutes";

    // Closing time: every customer goes home from its next Idle.
    npcs.dailyQuota = 0;
    for (int frame = 0; frame < 5 * Minute && !Walkers().empty(); ++frame)
        Frame();
    EXPECT_TRUE(Walkers().empty()) << Walkers().size() << " customers never went home";
    EXPECT_TRUE(npcs.customers.empty());
    EXPECT_EQ(npcs.outsideCount, 0);
    // Every reservation must have been returned: a place or seat still held after the last
    // customer left would be lost to later ones.
    EXPECT_EQ(queue->customerCount, 0);
    EXPECT_TRUE(seat->isFree);
}

TEST_F(CustomerTownTest, TheShippedCookAndFisherCarryWhatTheirScriptsDrive)
{
    Scene* s = level->GetScene("Scn1");
    level->Start();
    Entity* cook = Factory::Instance().CreateFromArchetype("Chef", *s).Get<Entity>();
    // These two entities are created after the level has started, so their components are started
    // by hand before the scripts are examined.
    cook->StartComponents();
    auto* chef = cook->GetComponent<ScriptComponent>()->GetScript<ChefBehaviour>();
    ASSERT_NE(chef, nullptr);
    EXPECT_NE(chef->sound, nullptr);
    ASSERT_NE(chef->particles, nullptr);
    // Smoke and sound belong to cooking, so both must be off on a cook who has only just started.
    EXPECT_FALSE(chef->particles->Spawning);
    EXPECT_FALSE(chef->sound->enabled);
    EXPECT_EQ(cook->GetComponent<ModelRenderer>()->m_modelName, "Chef_Animations.lmf");

    Entity* fisher = Factory::Instance().CreateFromArchetype("Fisher", *s).Get<Entity>();
    fisher->StartComponents();
    auto* fishing = fisher->GetComponent<ScriptComponent>()->GetScript<NPCFishingBehaviour>();
    ASSERT_NE(fishing, nullptr);
    fishing->Update(0.1);
    EXPECT_EQ(fisher->GetComponent<ModelRenderer>()->GetAnimationName(), "Idle");
}

TEST_F(CustomerTownTest, AFrameWithoutTimeAndARestaurantAtLevelZeroGiveNoNaN)
{
    ShopQueueBehaviour* queue = AddQueue(3.0f);
    level->Start();
    CustomerAI* c = AddWalker(queue->StartPos);
    c->body->velocity = Vec3(100, 0, 0);
    // A frame step of 0 (time scale 0): braking has no step to divide by.
    FrameClock::Instance().m_scaledDt = 0.0;
    // The body moves at +100 and is steered towards -100, which takes the braking path.
    c->ApplySteering(Vec3(-100, 0, 0), true);
    EXPECT_TRUE(std::isfinite(c->body->force.x));
    c->moveMode = CustomerAI::Walk;
    // The waypoint is the spot where the walker was placed, so besides the zero time step there
    // may be no distance to walk either.
    c->waypoints = {queue->StartPos};
    c->EarlyUpdate(0.0);
    EXPECT_TRUE(std::isfinite(c->body->force.x));
    EXPECT_TRUE(std::isfinite(c->body->force.z));

    // An edited save with the restaurant at level 0 is served as level 1.
    Game().ShopLevels[2].Level = 0;
    c->stateMachine.SetState(CustomerState::Buy);
    c->stateMachine.currentId = CustomerState::Buy;
    c->target = queue;
    // Puts the customer at the counter by hand: the count includes it, and arrived spares it the
    // walk, so the next think goes straight on to the serving wait.
    queue->customerCount = 1;
    c->phase = 2;
    c->arrived = true;
    Think(c, 0.1);
    EXPECT_EQ(c->phase, 3);
    EXPECT_DOUBLE_EQ(c->waitTime, 1.0);
}
