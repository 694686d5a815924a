#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "Engine/Core/Dispatcher.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/NPC/BenchBehaviour.h"
#include "Engine/Scripts/NPC/CustomerAI.h"
#include "Engine/Scripts/Shop/SeatBehaviour.h"
#include "Engine/Scripts/Shop/ShopQueueBehaviour.h"
#include "Game/AIPreferences.h"
#include "Game/NavGraph.h"
#include "tests/game/NpcTownFixture.h"

namespace
{
// The town walker's archetype as the town scenes use it, loaded once.
void LoadWalkerArchetypes()
{
    static TempFolder folder("npc_archetypes");
    static const bool loaded = [] {
        WriteFile(folder / "Data/Archetypes/PatrolNPC.xml", R"(<?xml version="1.0"?>
<Archetype><PatrolNPC EntityID="1" Name="PatrolNPC"><Tags /><ComponentList>
  <Transform />
  <RigidBodyComponent><gravity gravity="0" /><mass mass="1" /></RigidBodyComponent>
  <HierarchyComponent><ParentID ParentID="0" /><ChildrenList Count="0" /></HierarchyComponent>
  <ScriptComponent><CustomerAI><Patrol Patrol="" /></CustomerAI></ScriptComponent>
</ComponentList></PatrolNPC></Archetype>)");
        WriteFile(folder / "Data/Archetypes/FoodModel.xml", R"(<?xml version="1.0"?>
<Archetype><FoodModel EntityID="1" Name="FoodModel"><Tags /><ComponentList>
  <Transform />
</ComponentList></FoodModel></Archetype>)");
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        Factory::Instance().LoadArchetypes();
        std::filesystem::current_path(previous);
        return true;
    }();
    (void)loaded;
}

bool Near(const Vec3& a, const Vec3& b)
{
    return (a - b).Length() < 1e-3f;
}
} // namespace

class NPCManagerTest : public NpcTownTest
{
protected:
    void SetUp() override
    {
        NpcTownTest::SetUp();
        LoadWalkerArchetypes();
        MakeLevel("Town", {"Scn1"});
    }
};

TEST_F(NPCManagerTest, DailyResetSetsTheQuotaFromTheTownStage)
{
    NPCManager& npcs = NPCManager::Instance();
    for (const auto& [stage, quota] : std::vector<std::pair<int, int>>{{1, 4}, {3, 8}, {5, 12}})
    {
        Game().pendingTownLevel = stage;
        npcs.outsideCount = 3;
        npcs.salesTime = 5.0f;
        npcs.ResetDay();
        EXPECT_EQ(npcs.dailyQuota, quota) << "stage " << stage;
        EXPECT_EQ(npcs.outsideCount, 0);
        EXPECT_EQ(npcs.salesTime, 0.0f);
        EXPECT_EQ(npcs.nextSaleTime, 12.0f);
        EXPECT_EQ(npcs.lastPatrolSpawn, FrameClock::Instance().m_scaledTime);
    }
}

TEST_F(NPCManagerTest, CustomersSpawnOnGraphSegmentsOnlyInBusinessHours)
{
    NPCManager& npcs = NPCManager::Instance();
    npcs.dailyQuota = 4;
    Game().hour = 9;
    npcs.SpawnCustomers();
    EXPECT_TRUE(Walkers().empty());
    Game().hour = 21;
    npcs.SpawnCustomers();
    EXPECT_TRUE(Walkers().empty());

    // At 10:00 with an empty list the whole quota comes at once, each on a
    // straight piece of the graph at walkway height.
    Game().hour = 10;
    npcs.SpawnCustomers();
    const std::vector<Entity*> walkers = Walkers();
    ASSERT_EQ(walkers.size(), 4u);
    const NavGraph& graph = CustomerNavGraph();
    ASSERT_FALSE(graph.nodes.empty());
    for (Entity* walker : walkers)
    {
        EXPECT_TRUE(CustomerOf(walker)->activeCustomer);
        const Vec3 p = walker->GetComponent<Transform>()->trans_;
        EXPECT_EQ(p.y, 143.0f);
        bool onSegment = false;
        for (std::size_t a = 0; a < graph.nodes.size() && !onSegment; ++a)
            for (std::size_t b = 0; b < graph.nodes.size() && !onSegment; ++b)
            {
                const Vec3 from(graph.nodes[a].x, 0, graph.nodes[a].z);
                const Vec3 to(graph.nodes[b].x, 0, graph.nodes[b].z);
                const Vec3 q(p.x, 0, p.z);
                onSegment = std::abs((q - from).Length() + (to - q).Length() - (to - from).Length()) < 0.5f;
            }
        EXPECT_TRUE(onSegment) << p.x << ", " << p.z;
    }

    // The room is spent: nothing more until someone leaves.
    npcs.customers.assign(4, nullptr);
    npcs.SpawnCustomers();
    EXPECT_EQ(Walkers().size(), 4u);
}

TEST_F(NPCManagerTest, WithoutAGraphCustomersStartAtTheGate)
{
    // The first customer of the run loads the graph; let that happen first.
    {
        Scene scratch(nullptr, "Scratch");
        Factory::Instance().CreateFromArchetype("PatrolNPC", scratch);
        scratch.DestroyAllEntities();
    }
    NavGraph& graph = CustomerNavGraph();
    const NavGraph shipped = graph;
    NPCManager& npcs = NPCManager::Instance();
    Game().hour = 12;
    npcs.dailyQuota = 2;

    graph = NavGraph{};
    npcs.SpawnCustomers();
    // Nodes whose table has no next for the pair: the customer starts on its node.
    graph.nodes = {Vec3(5, 0, 5)};
    graph.Resize(1, 1, PathCell{});
    npcs.customers.clear();
    npcs.dailyQuota = 3;
    npcs.SpawnCustomers();
    graph = shipped;

    std::multiset<std::pair<long, long>> places;
    for (Entity* walker : Walkers())
        places.emplace(std::lround(walker->GetComponent<Transform>()->trans_.x),
                       std::lround(walker->GetComponent<Transform>()->trans_.z));
    EXPECT_EQ(places, (std::multiset<std::pair<long, long>>{{1300, 5555}, {1300, 5555}, {5, 5}, {5, 5}, {5, 5}}));
}

TEST_F(NPCManagerTest, PassersByArriveEveryThreeSecondsWhileTheQuotaHasRoom)
{
    NPCManager& npcs = NPCManager::Instance();
    Game().hour = 15;
    npcs.dailyQuota = 4;
    npcs.customers.assign(2, nullptr);
    npcs.outsideCount = 1;

    Tick(3.0); // exactly the interval: not yet
    npcs.UpdatePatrolSpawns();
    EXPECT_TRUE(Walkers().empty());

    ShipSequence::Instance().shipPresent = false;
    Tick(0.5);
    npcs.UpdatePatrolSpawns();
    EXPECT_TRUE(Walkers().empty());

    ShipSequence::Instance().shipPresent = true;
    npcs.UpdatePatrolSpawns();
    ASSERT_EQ(Walkers().size(), 1u);
    Entity* walker = Walkers().front();
    EXPECT_EQ(walker->GetComponent<Transform>()->trans_, NPCManager::SpawnPoint);
    EXPECT_FALSE(CustomerOf(walker)->activeCustomer);
    EXPECT_EQ(npcs.lastPatrolSpawn, FrameClock::Instance().m_scaledTime);

    // The next one waits for its own interval.
    Tick(1.0);
    npcs.UpdatePatrolSpawns();
    EXPECT_EQ(Walkers().size(), 1u);

    // From 21:00 the quota is gone for the day, even after the hour passes.
    Game().hour = 21;
    Tick(10.0);
    npcs.UpdatePatrolSpawns();
    EXPECT_EQ(npcs.dailyQuota, 0);
    Game().hour = 15;
    npcs.UpdatePatrolSpawns();
    EXPECT_EQ(Walkers().size(), 1u);
}

TEST_F(NPCManagerTest, QueuesBenchesAndSeatsAreOfferedByTheirRules)
{
    NPCManager& npcs = NPCManager::Instance();
    EXPECT_EQ(npcs.PickFreeQueue(), nullptr);

    Entity* counter = Put("Scn1", "Counter");
    auto* queue = AddScript<ShopQueueBehaviour>(counter);
    queue->Support = Vec3(1, 2, 3);
    queue->MaxCount = 2.0f;
    queue->Start();
    ASSERT_EQ(npcs.shopQueues.size(), 1u);
    EXPECT_EQ(npcs.shopQueues.begin()->second.position, Vec3(1, 2, 3));
    EXPECT_EQ(npcs.PickFreeQueue()->queue, queue);
    queue->customerCount = 2; // a queue of two takes no third customer
    EXPECT_EQ(npcs.PickFreeQueue(), nullptr);
    queue->Stop();
    EXPECT_TRUE(npcs.shopQueues.empty());

    // Seats: the direction becomes 30 long; a second registration keeps the first.
    Entity* chair = Put("Scn1", "Seat");
    chair->GetComponent<Transform>()->trans_ = Vec3(5, 0, 5);
    auto* seat = AddScript<SeatBehaviour>(chair);
    seat->direction = Vec3(3, 0, 4);
    seat->Start();
    EXPECT_EQ(seat->direction, Vec3(18, 0, 24));
    chair->GetComponent<Transform>()->trans_ = Vec3(9, 9, 9);
    npcs.RegisterSeat(chair->GetHandle());
    ASSERT_EQ(npcs.seats.size(), 1u);
    EXPECT_EQ(npcs.seats.begin()->second.position, Vec3(5, 0, 5));
    seat->Stop();
    EXPECT_TRUE(npcs.seats.empty());

    // Benches only from the third town stage on, and only free ones.
    npcs.benches.emplace(chair->GetHandle(), BenchRecord{{0, 0, 0}, {0, 0, 1}, false});
    npcs.benches.emplace(chair->GetHandle(), BenchRecord{{1, 0, 0}, {1, 0, 1}, true});
    Game().pendingTownLevel = 2;
    EXPECT_EQ(npcs.PickFreeBench(), nullptr);
    Game().pendingTownLevel = 3;
    ASSERT_NE(npcs.PickFreeBench(), nullptr);
    EXPECT_EQ(npcs.PickFreeBench()->seatPoint, Vec3(0, 0, 0));
    npcs.benches.begin()->second.occupied = true;
    EXPECT_EQ(npcs.PickFreeBench(), nullptr);
}

TEST_F(NPCManagerTest, BenchesRegisterTheirTwoSeatsInWorldSpace)
{
    NPCManager& npcs = NPCManager::Instance();
    Entity* e = Put("Scn1", "Bench");
    Transform* t = e->GetComponent<Transform>();
    t->trans_ = Vec3(100, 0, 50);
    t->sca_ = Vec3(2, 1, 2);
    auto* bench = AddScript<BenchBehaviour>(e);
    bench->Start();
    ASSERT_EQ(npcs.benches.count(e->GetHandle()), 2u);
    auto seat = npcs.benches.find(e->GetHandle());
    EXPECT_TRUE(Near(seat->second.seatPoint, Vec3(99.5f, 0, 49.4f)));
    EXPECT_TRUE(Near(seat->second.approachPoint, Vec3(99.5f, 0, 46.0f)));
    EXPECT_FALSE(seat->second.occupied);
    EXPECT_TRUE(Near(std::next(seat)->second.seatPoint, Vec3(100.5f, 0, 49.4f)));
    // Moving the bench later does not move its seats.
    t->trans_ = Vec3(0, 0, 0);
    EXPECT_TRUE(Near(npcs.benches.find(e->GetHandle())->second.seatPoint, Vec3(99.5f, 0, 49.4f)));
    bench->Stop();
    EXPECT_TRUE(npcs.benches.empty());
}

class NPCSalesTest : public NPCManagerTest
{
protected:
    void SetUp() override
    {
        NPCManagerTest::SetUp();
        // Two dishes on the menu, ranked alike by every customer type.
        for (int recipe : {1, 3})
        {
            UserRecipe dish;
            dish.Price = recipe == 1 ? 10 : 14;
            dish.Time = recipe == 1 ? 6.0f : 3.0f;
            Game().UserRecipes[recipe] = dish;
        }
        Game().ShopRecipeList = {1, 3};
        for (CustomerPreference& type : AIPreferences::Instance().entries)
            type.ranking = {{2, 0.0f}, {3, 0.5f}, {1, 1.0f}};
        Game().ShopLevels[2].Level = 2;
        Game().hour = 11;
        MakeLevel("Interior", {"Scn1"});
        NPCManager::Instance().ResetDay();
    }
    void TearDown() override
    {
        for (CustomerPreference& type : AIPreferences::Instance().entries)
            type.ranking.clear();
        NPCManagerTest::TearDown();
    }
};

TEST_F(NPCSalesTest, SimulatedCustomersComeAfterTwelveSecondsAndBuyTheWholeMenu)
{
    NPCManager& npcs = NPCManager::Instance();
    const int money = Game().Money;
    for (int i = 0; i < 12; ++i)
        npcs.UpdateSales(1.0f, false);
    EXPECT_EQ(Game().Money, money);
    EXPECT_EQ(npcs.salesTime, 12.0f);

    // The 13th second brings one customer, who buys both dishes on the menu;
    // the next comes after 1 s plus their times at restaurant level 2.
    npcs.UpdateSales(1.0f, false);
    EXPECT_EQ(Game().Money, money + 24);
    EXPECT_FLOAT_EQ(npcs.nextSaleTime, 1.0f + 6.0f / 6.0f + 3.0f / 6.0f);
    EXPECT_FLOAT_EQ(npcs.salesTime, 1.0f);
}

TEST_F(NPCSalesTest, RestaurantLevelZeroServesAsLevelOne)
{
    // Only an edited save gives level 0; it must not divide by zero.
    Game().ShopLevels[2].Level = 0;
    Game().ShopLevels[2].thresholds = nullptr;
    NPCManager::Instance().UpdateSales(13.0f, false);
    EXPECT_FLOAT_EQ(NPCManager::Instance().nextSaleTime, 1.0f + 9.0f / 3.0f);
}

// Whatever the dishes' times and the step hold, one call of the simulated
// sales ends: a dish time below 0 once moved the next customer backwards for
// ever, and a total too large for a float step never shrank. The call runs in
// a child with an alarm, so a loop that never ends fails the test. The child
// ends with _Exit: the fixture's level is still alive there, and the leak
// check that std::exit runs would take it for a leak.
TEST_F(NPCSalesTest, TheSalesLoopEndsWhateverItIsGiven)
{
    struct Case
    {
        float time;
        float seconds;
    } cases[] = {{-5.0f, 180.0f}, {-1e30f, 1.0f}, {0.0f, 180.0f}, {3.0f, 1e30f}};
    for (const Case& c : cases)
    {
        for (int recipe : {1, 3})
        {
            Game().UserRecipes[recipe].Time = c.time;
            Game().UserRecipes[recipe].Price = 1 << 30; // the sum would overflow an int
        }
        EXPECT_EXIT(
            {
                ::alarm(20);
                NPCManager& npcs = NPCManager::Instance();
                npcs.salesTime = 0.0f;
                npcs.nextSaleTime = 0.5f;
                npcs.UpdateSales(c.seconds, true);
                const bool bounded = npcs.salesTime <= npcs.nextSaleTime;
                std::_Exit(bounded && Game().Money == INT_MAX ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.time << " " << c.seconds;
    }
}

TEST_F(NPCSalesTest, SalesStopOutsideBusinessHoursAndInTheTownUnlessForced)
{
    NPCManager& npcs = NPCManager::Instance();
    const int money = Game().Money;
    Game().hour = 21;
    npcs.UpdateSales(100.0f, false);
    Game().hour = 11;
    MakeLevel("Exterior", {"Scn1"});
    npcs.UpdateSales(100.0f, false);
    EXPECT_EQ(npcs.salesTime, 0.0f);
    EXPECT_EQ(Game().Money, money);

    // The unsold hours of a day: many customers in one call, at any hour.
    Game().hour = 5;
    npcs.UpdateSales(180.0f, true);
    const int customers = (Game().Money - money) / 24;
    EXPECT_GT(customers, 50);
    EXPECT_EQ((Game().Money - money) % 24, 0);
    EXPECT_LE(npcs.salesTime, npcs.nextSaleTime);
}

// A customer, stepped frame by frame through the real update passes: it comes
// off the harbour, is taken on as a customer, queues and buys at the counter,
// carries the dish to the seat and eats, strolls, and goes home once the day's
// quota is gone.
class CustomerWalkTest : public NPCManagerTest
{
protected:
    void SetUp() override
    {
        NPCManagerTest::SetUp();
        // Named as the town where real customers buy, so no simulated sales
        // run beside the walk; the level carries no hooks of its own.
        level->name = "Exterior";
        ServeOneDish();

        // A counter on the road north of the square and a seat beside it.
        queue = AddQueue(3.0f);
        seat = AddSeat(Vec3(500, 80, 2500));
        level->Start();
        level->ProcessLifecycle();
    }

    ShopQueueBehaviour* queue = nullptr;
    SeatBehaviour* seat = nullptr;
};

TEST_F(CustomerWalkTest, FromTheHarbourToASeatAndHome)
{
    NPCManager& npcs = NPCManager::Instance();
    npcs.dailyQuota = 1;
    Tick(5.0);
    npcs.UpdatePatrolSpawns();
    ASSERT_EQ(Walkers().size(), 1u);
    const Handle walker = Walkers().front()->GetHandle();
    const int money = Game().Money;

    std::vector<int> states;
    bool sat = false, queued = false;
    // Five minutes of game time at most; the walk takes about two.
    for (int frame = 0; frame < 60 * 300 && walker.Get<Entity>(); ++frame)
    {
        Frame();
        CustomerAI* customer = CustomerOf(walker.Get<Entity>());
        if (!customer)
            continue;
        const int state = customer->stateMachine.currentId;
        if (states.empty() || states.back() != state)
            states.push_back(state);
        queued = queued || queue->customerCount == 1;
        if (state == CustomerState::Eat && customer->phase == 2)
        {
            sat = true;
            EXPECT_FALSE(seat->isFree);
            const Vec3 p = walker.Get<Entity>()->GetComponent<Transform>()->trans_;
            EXPECT_LT(std::abs(p.x - 509.0f) + std::abs(p.z - 2500.0f), 10.0f) << p.x << ", " << p.z;
        }
        // Closing time once the customer has eaten: it leaves from its next Idle.
        if (state == CustomerState::Wander)
            npcs.dailyQuota = 0;
    }

    EXPECT_EQ(walker.Get<Entity>(), nullptr) << "the customer never went home";
    using namespace CustomerState;
    EXPECT_EQ(states, (std::vector<int>{Spawned, Idle, Leave, Idle, Buy, Eat, Wander, Idle, Leave}));
    EXPECT_TRUE(queued);
    EXPECT_TRUE(sat);
    EXPECT_EQ(Game().Money, money + 10);
    EXPECT_EQ(queue->customerCount, 0);
    EXPECT_TRUE(seat->isFree);
    EXPECT_TRUE(npcs.customers.empty());
    EXPECT_EQ(npcs.outsideCount, 0);
}
