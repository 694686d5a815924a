#include "Game/NPCManager.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Application.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/Random.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Scripts/NPC/CustomerAI.h"
#include "Engine/Scripts/Shop/SeatBehaviour.h"
#include "Engine/Scripts/Shop/ShopQueueBehaviour.h"
#include "Game/AIPreferences.h"
#include "Game/GameController.h"
#include "Game/NavGraph.h"
#include "Game/ShipSequence.h"

namespace
{
// Business hours: customers come from 10:00 to 20:59.
bool BusinessHours(int hour)
{
    return hour >= 10 && hour <= 20;
}

// Customers are placed at the height of the town's walkways.
constexpr float WalkwayHeight = 143.0f;

CustomerAI* CustomerOf(Entity* entity)
{
    ScriptComponent* scripts = entity ? entity->GetComponent<ScriptComponent>() : nullptr;
    return scripts ? scripts->GetScript<CustomerAI>() : nullptr;
}

// A uniform index below n (n > 0).
int RandomIndex(std::size_t n)
{
    return RandomRangeInt(0, static_cast<int>(n) - 1);
}
} // namespace

NPCManager& NPCManager::Instance()
{
    static NPCManager instance;
    return instance;
}

NPCManager::NPCManager() : lastPatrolSpawn(FrameClock::Instance().m_scaledTime)
{}

Handle NPCManager::CreateWalker()
{
    Level* level = Application::Instance().m_currentLevel;
    Scene* scene = level ? level->GetScene("Scn1") : nullptr;
    if (!scene)
        return Handle{};
    return Factory::Instance().CreateFromArchetype("PatrolNPC", *scene);
}

void NPCManager::SpawnCustomers()
{
    const int hour = GameController::Instance().hour;
    if (!BusinessHours(hour))
        return;
    const int n = Room();
    if (n < 1)
        return;

    const NavGraph& graph = CustomerNavGraph();
    for (int i = 0; i < n; ++i)
    {
        Entity* entity = CreateWalker().Get<Entity>();
        if (!entity)
            return;

        // A random point of the first segment of the route from a random node
        // toward another. Without a graph customers start at the gate; a pair
        // without a next hop starts on its first node.
        Vec3 position = ExitPoint;
        if (!graph.nodes.empty())
        {
            const int a = RandomIndex(graph.nodes.size());
            const int b = RandomIndex(graph.nodes.size());
            int next = graph.Next(a, b);
            if (next < 0)
                next = a;
            const float t = RandomRange<float>(0.0f, 1.0f);
            const Vec3& from = graph.nodes[a];
            const Vec3& to = graph.nodes[next];
            position = Vec3(from.x * (1.0f - t) + to.x * t, WalkwayHeight, from.z * (1.0f - t) + to.z * t);
        }
        if (Transform* transform = entity->GetComponent<Transform>())
            transform->trans_ = position;
        if (CustomerAI* customer = CustomerOf(entity))
            customer->activeCustomer = true;
    }
}

void NPCManager::UpdatePatrolSpawns()
{
    if (dailyQuota == 0)
        return;
    if (GameController::Instance().hour >= 21)
    {
        // Every customer is demoted in its next Idle and goes home.
        dailyQuota = 0;
        return;
    }
    const double now = FrameClock::Instance().m_scaledTime;
    if (Room() < 1 || now - lastPatrolSpawn <= patrolSpawnInterval || !ShipSequence::Instance().shipPresent)
        return;
    // A passer-by, promoted to customer by its first Idle while there is room.
    if (Entity* entity = CreateWalker().Get<Entity>())
        if (Transform* transform = entity->GetComponent<Transform>())
            transform->trans_ = SpawnPoint;
    lastPatrolSpawn = now;
}

void NPCManager::ResetDay()
{
    salesTime = 0.0f;
    nextSaleTime = 12.0f;
    outsideCount = 0;
    dailyQuota = GameController::Instance().pendingTownLevel * 2 + 2;
    lastPatrolSpawn = FrameClock::Instance().m_scaledTime;
}

void NPCManager::UpdateSales(float seconds, bool force)
{
    GameController& game = GameController::Instance();
    if (!force)
    {
        // In "Exterior" real customers buy.
        const Level* level = Application::Instance().m_currentLevel;
        const std::string levelName = level ? level->GetName() : std::string();
        if (levelName == "Exterior" || levelName == "MainMenu" || !BusinessHours(game.hour))
            return;
    }

    // Only time that passed counts: a step that is negative or not a number
    // would run the clock backwards or never end the loop below.
    if (!(seconds > 0.0f) || !std::isfinite(seconds))
        return;
    salesTime += seconds;
    if (!(salesTime > nextSaleTime))
        return;

    // A restaurant level of 0 can only come from an edited save; it serves
    // like level 1 rather than dividing by zero.
    const float serviceRate = static_cast<float>(std::max(game.ShopLevels[2].Level, 1u)) * 3.0f;
    int earnings = 0;
    // Each customer takes at least a second, so one call sells to at most
    // one customer per second it was given; the cap holds even where float
    // steps stop changing a huge total.
    int served = 0;
    while (salesTime > nextSaleTime)
    {
        if (++served > MaxCustomersPerCall)
        {
            salesTime = 0.0f;
            break;
        }
        salesTime -= nextSaleTime;
        nextSaleTime = 1.0f;
        // A simulated customer of a random type buys one of every dish of its
        // ranking that is on the menu.
        const int type = RandomIndex(AIPreferences::TypeCount);
        for (const auto& [recipe, distance] : AIPreferences::Instance().entries[static_cast<std::size_t>(type)].ranking)
        {
            if (std::find(game.ShopRecipeList.begin(), game.ShopRecipeList.end(), recipe) == game.ShopRecipeList.end())
                continue;
            const auto dish = game.UserRecipes.find(recipe);
            if (dish == game.UserRecipes.end())
                continue;
            if (dish->second.Sell(false))
            {
                // A time below 0 would bring the next customer forward
                // without end.
                nextSaleTime += std::max(dish->second.Time, 0.0f) / serviceRate;
                earnings = AddClamped(earnings, dish->second.Price);
            }
        }
    }
    if (earnings != 0)
        GameController::ShowMoneyFeedback(earnings);
}

QueueRecord* NPCManager::PickFreeQueue()
{
    std::vector<QueueRecord*> free;
    for (auto& [handle, record] : shopQueues)
        if (record.queue && static_cast<float>(record.queue->customerCount) < record.queue->MaxCount)
            free.push_back(&record);
    if (free.empty())
        return nullptr;
    return free[static_cast<std::size_t>(RandomIndex(free.size()))];
}

BenchRecord* NPCManager::PickFreeBench()
{
    if (GameController::Instance().pendingTownLevel < 3)
        return nullptr;
    std::vector<BenchRecord*> free;
    for (auto& [handle, record] : benches)
        if (!record.occupied)
            free.push_back(&record);
    if (free.empty())
        return nullptr;
    return free[static_cast<std::size_t>(RandomIndex(free.size()))];
}

void NPCManager::RegisterSeat(Handle entity)
{
    Entity* e = entity.Get<Entity>();
    if (!e)
        return;
    SeatRecord record;
    if (const Transform* transform = e->GetComponent<Transform>())
        record.position = transform->trans_;
    if (ScriptComponent* scripts = e->GetComponent<ScriptComponent>())
        record.seat = scripts->GetScript<SeatBehaviour>();
    if (record.seat)
    {
        // The customer sits this far in front of the seat.
        Vec3 direction = record.seat->direction;
        direction.Normalize();
        record.seat->direction = direction * 30.0f;
    }
    seats.emplace(entity, record);
}

void NPCManager::RegisterQueue(Handle entity)
{
    Entity* e = entity.Get<Entity>();
    if (!e)
        return;
    QueueRecord record;
    if (ScriptComponent* scripts = e->GetComponent<ScriptComponent>())
        record.queue = scripts->GetScript<ShopQueueBehaviour>();
    if (record.queue)
        record.position = record.queue->Support;
    shopQueues.emplace(entity, record);
}

void NPCManager::RemoveCustomer(CustomerAI* customer)
{
    customers.erase(std::remove(customers.begin(), customers.end(), customer), customers.end());
}
