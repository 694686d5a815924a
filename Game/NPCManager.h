#pragma once
// Keeps the town's walking characters in check: the places customers use
// (restaurant seats, shop queues, benches), the characters that count as
// customers, and the day's customer quota, which grows with the town's
// restoration stage. It spawns customers when a town level starts during
// business hours, passers-by at the harbour while the quota has room, and
// simulates sales while the player is away from the town.
//
//     NPCManager& npcs = NPCManager::Instance();
//     npcs.ResetDay();              // quota = stage * 2 + 2
//     npcs.SpawnCustomers();        // start of "Exterior" at 10:00 to 20:59
//     if (npcs.Room() < 0) ...      // too many customers: one goes home
//
// Must stay true: main thread only. The room of the quota is dailyQuota -
// outsideCount - customers.size(); the customers' Idle and Leave states move
// characters between the list and outsideCount so that the room stays honest.
#include <cstdint>
#include <map>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Entity/Handle.h"

class CustomerAI;
class SeatBehaviour;
class ShopQueueBehaviour;

// Ordering of entity handles for the registries: by slot, then generation.
struct HandleOrder
{
    bool operator()(const Handle& a, const Handle& b) const
    {
        if (a.slot != b.slot)
            return std::less<void*>()(a.slot, b.slot);
        return a.generation < b.generation;
    }
};

struct SeatRecord
{
    Vec3 position; // the seat entity's position when it registered
    SeatBehaviour* seat = nullptr;
};

struct QueueRecord
{
    Vec3 position; // the queue's Support when it registered
    ShopQueueBehaviour* queue = nullptr;
};

struct BenchRecord
{
    Vec3 seatPoint;
    Vec3 approachPoint;
    bool occupied = false;
};

class NPCManager
{
public:
    static NPCManager& Instance();

    // Fills the quota's room with customers on random graph segments; only
    // from 10:00 to 20:59.
    void SpawnCustomers();
    // Each frame in the town levels: one passer-by every few seconds while
    // the quota has room and the ship is in; from 21:00 the quota is 0.
    void UpdatePatrolSpawns();
    // A new day: quota from the pending town stage, sales timing restarted.
    void ResetDay();
    // Simulated customers while the player is away from the town; force runs
    // them at any hour and level (the unsold business time of a day). Ends
    // whatever it is given: at most MaxCustomersPerCall customers a call.
    void UpdateSales(float seconds, bool force);

    // A random queue with room, or null.
    QueueRecord* PickFreeQueue();
    // A random free bench seat from restoration stage 3 on, or null.
    BenchRecord* PickFreeBench();

    void RegisterSeat(Handle entity);
    void RegisterQueue(Handle entity);
    // Takes every occurrence of the customer out of the list.
    void RemoveCustomer(CustomerAI* customer);

    // The quota's room: dailyQuota - outsideCount - customers.
    int Room() const { return dailyQuota - outsideCount - static_cast<int>(customers.size()); }

    // The harbour points of the town: where passers-by appear and vanish,
    // and where customers enter and leave.
    static constexpr Vec3 SpawnPoint{1960.0f, 143.0f, 5555.0f};
    static constexpr Vec3 ExitPoint{1300.0f, 143.0f, 5555.0f};

    // Far more than a day's business time can sell (a customer takes at
    // least a second); what a longer stretch has left sells nothing.
    static constexpr int MaxCustomersPerCall = 24 * 60 * 60;

    std::map<Handle, SeatRecord, HandleOrder> seats;
    std::map<Handle, QueueRecord, HandleOrder> shopQueues;
    // A bench entity registers each of its seats under its handle.
    std::multimap<Handle, BenchRecord, HandleOrder> benches;
    std::vector<CustomerAI*> customers;
    int outsideCount = 0;
    int dailyQuota = 0;
    double lastPatrolSpawn = 0.0;
    double patrolSpawnInterval = 3.0;
    float salesTime = 0.0f;
    float nextSaleTime = 0.0f;

private:
    NPCManager();
    NPCManager(const NPCManager&) = delete;
    NPCManager& operator=(const NPCManager&) = delete;

    // A "PatrolNPC" in the current level's scene "Scn1"; null handle when the
    // level has no such scene.
    Handle CreateWalker();
};
