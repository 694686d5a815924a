// The customer's states outside the shop: Spawned, Idle, Patrol, Wander
// and Leave.
#include <limits>

#include "Engine/Core/Random.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Scripts/NPC/CustomerAI.h"
#include "Engine/Scripts/NPC/CustomerAIDetail.h"
#include "Game/NPCManager.h"
#include "Game/NavGraph.h"

using CustomerAIDetail::FacingRotation;
using CustomerAIDetail::Now;

namespace
{
// The four places a customer without a free bench strolls to.
constexpr Vec3 WanderPoints[] = {
    {1350.0f, 55.0f, 550.0f}, {800.0f, 55.0f, 5400.0f}, {-1350.0f, 55.0f, 150.0f}, {-1000.0f, 55.0f, 1700.0f}};
} // namespace

// ---------------------------------------------------------------------------
// Spawned and Idle

void CustomerAI::UpdateSpawned(CustomerAI* self)
{
    // The phase left here is what Idle finds: 0 makes it draw a waiting time, 2 counts as a wait
    // already over. A patroller on a refused graph takes the second way too.
    if (self->patrolPath && !CustomerNavGraph().refused)
    {
        self->phase = 0;
        return;
    }
    self->phase = 2;
    if (self->activeCustomer)
        NPCManager::Instance().customers.push_back(self);
}

void CustomerAI::IdleEnter(CustomerAI* self, int)
{
    // Phase 1 with an infinite wait holds because IdleUpdate only compares elapsed time with
    // waitTime, and no time exceeds infinity.
    if (CustomerNavGraph().refused)
    {
        // Without a usable graph every walk would cut through the town:
        // everyone stands where they are, in a wait that never ends.
        self->moveMode = Stopped;
        self->Play("Idle");
        self->waitTime = std::numeric_limits<double>::infinity();
        self->phaseStart = Now();
        self->phase = 1;
        return;
    }
    if (!self->patrolPath)
    {
        // Balance the customers against the day's quota.
        NPCManager& npcs = NPCManager::Instance();
        // Negative room turns an active customer into an outsider, positive room does the reverse.
        // The flag, the customers list and outsideCount have to change together, or the next
        // Room() works on wrong numbers.
        const int room = npcs.Room();
        if (room < 0 && self->activeCustomer)
        {
            self->activeCustomer = false;
            // IdleUpdate handles only 0 and 1, so phase 3 stays as it is until something else acts
            // on it.
            self->phase = 3;
            npcs.RemoveCustomer(self);
            npcs.outsideCount += 1;
            return;
        }
        if (room > 0 && !self->activeCustomer)
        {
            self->activeCustomer = true;
            self->phase = 3;
            npcs.outsideCount -= 1;
            npcs.customers.push_back(self);
            return;
        }
    }
    self->moveMode = Stopped;
    self->Play("Idle");
    // Phases 0 to 3 survive, so entering with 2 skips the wait. The unsigned cast makes a negative
    // phase huge, so -1 is reset to 0 just as 5 is.
    if (static_cast<unsigned>(self->phase) > 3u)
        self->phase = 0;
}

// Phase 0 draws the wait once, phase 1 lets it run, phase 2 says it is over. Drawing it in phase 1
// would restart the wait on each tick.
void CustomerAI::IdleUpdate(CustomerAI* self)
{
    if (self->phase == 0)
    {
        self->waitTime = RandomRange<double>(3.0, 10.0);
        self->phaseStart = Now();
        self->phase = 1;
    }
    else if (self->phase == 1 && Now() - self->phaseStart > self->waitTime)
    {
        self->phase = 2;
    }
}

void CustomerAI::IdleExit(CustomerAI* self, int)
{
    // Idle left the mode at Stopped, in which Steer returns at once; without this the next walk
    // would not move.
    self->moveMode = Walk;
    self->Play("Run");
}

// ---------------------------------------------------------------------------
// Patrol

void CustomerAI::PatrolEnter(CustomerAI* self, int)
{
    self->moveMode = Walk;
    self->arriveFactor = 0.3f;
    // A path without points is walked like no path at all.
    if (!self->patrolPath || self->patrolPath->empty())
    {
        // The same mark PatrolUpdate leaves when its random draw ends the round.
        self->phase = -1;
        return;
    }
    self->PathTo(self->patrolPath->front());
    // In Patrol, phase is the index of the next point. Point 0 is already being walked to, so 1
    // follows.
    self->phase = 1;
    self->arrived = false;
}

void CustomerAI::PatrolUpdate(CustomerAI* self)
{
    if (!self->arrived || !self->patrolPath || self->patrolPath->empty())
        return;
    // Drawn once per arrival: a 15 percent chance of stopping at each point reached.
    if (RandomRange<float>(0.0f, 1.0f) < 0.15f)
    {
        self->phase = -1;
        return;
    }
    const std::size_t count = self->patrolPath->size();
    // Wraps the round: with three points, phase 3 is out of range and gives index 0, after which
    // phase becomes 1. The cast sends a negative phase to 0 as well.
    const std::size_t i = static_cast<unsigned>(self->phase) < count ? static_cast<std::size_t>(self->phase) : 0;
    self->phase = static_cast<int>(i) + 1;
    self->PathTo((*self->patrolPath)[i]);
    // Steer raises the flag again at the end of the new path. Left set, the next tick would
    // already move on to the following point.
    self->arrived = false;
}

void CustomerAI::PatrolExit(CustomerAI* self, int)
{
    // Otherwise an Idle that follows would read the point index as its own phase.
    self->phase = 0;
}

// ---------------------------------------------------------------------------
// Wander

void CustomerAI::OnEnterWander(CustomerAI* self, int)
{
    self->arrived = false;
    self->moveMode = Walk;
    self->greetAllowed = true;
    self->target = std::monostate{};
    if (BenchRecord* bench = NPCManager::Instance().PickFreeBench())
    {
        // Reserved before the walk starts, so that no other customer picks the bench in the
        // meantime.
        bench->occupied = true;
        self->PathTo(bench->approachPoint);
        self->target = bench;
        self->lookAhead = 120.0f;
        self->phase = 2;
        return;
    }
    self->PathTo(WanderPoints[RandomRangeInt(0, 3)]);
    self->phase = 1;
}

// Each phase waits for arrived. A stroll goes 1 to 0; a bench visit goes 2 (approach), 3 (seat), 4
// (sitting), 5 (walking off) and then 0.
void CustomerAI::UpdateWander(CustomerAI* self)
{
    if (!self->arrived)
        return;
    // Null when target holds something other than a bench; the bench phases then do nothing.
    BenchRecord* const* held = std::get_if<BenchRecord*>(&self->target);
    BenchRecord* bench = held ? *held : nullptr;
    switch (self->phase)
    {
    case 1:
    case 5:
        self->phase = 0;
        break;
    case 2: // at the bench's approach point
        if (!bench)
            break;
        // Direct skips the obstacle ray in Steer, so nothing around the seat can brake or deflect
        // the last steps. The small factor makes the customer stop on the spot: with speed 100 the
        // radius is 1 instead of 30.
        self->moveMode = Direct;
        self->arriveFactor = 0.01f;
        self->SetWaypoint(bench->seatPoint, false);
        self->phase = 3;
        self->arrived = false;
        break;
    case 3: // on the seat, facing away from the approach
        if (!bench)
            break;
        if (self->transform)
            self->transform->rot_ = FacingRotation(bench->approachPoint - bench->seatPoint);
        // Drops the turn Steer queued from the last steps, which would compete with the seat's
        // rotation.
        self->rotationPending = false;
        self->waitTime = RandomRangeInt(10, 15);
        self->phaseStart = Now();
        self->phase = 4;
        self->Play("Sitting");
        // Keeps a seated customer from waving, since Greet would replace the sitting animation.
        // arrived stays set, so phase 4 is polled on every tick.
        self->greetAllowed = false;
        break;
    case 4:
        if (bench && Now() - self->phaseStart > self->waitTime)
        {
            self->SetWaypoint(bench->approachPoint, false);
            // The bench is free from the moment the customer gets up, but target keeps it until
            // Wander ends, and OnExitWander relies on that.
            bench->occupied = false;
            self->phase = 5;
            self->arrived = false;
            self->Play("Run");
        }
        break;
    default:
        break;
    }
}

void CustomerAI::OnExitWander(CustomerAI* self, int)
{
    self->greetAllowed = false;
    if (std::holds_alternative<BenchRecord*>(self->target))
    {
        // Straight back to buying: Idle does not wait from phase 2.
        self->phase = 2;
        self->moveMode = Walk;
        self->arriveFactor = 0.3f;
        self->target = std::monostate{};
        // Undoes the 120 set for the way to the bench; strollers never changed it.
        self->lookAhead = self->speed;
    }
}

// ---------------------------------------------------------------------------
// Leave

void CustomerAI::OnEnterLeave(CustomerAI* self, int)
{
    self->arrived = false;
    self->phase = 0;
    // Active customers head straight for the exit; the others are routed there and have a second
    // leg to SpawnPoint ahead of them.
    if (self->activeCustomer)
    {
        self->moveMode = Direct;
        self->SetWaypoint(NPCManager::ExitPoint, true);
    }
    else
    {
        self->moveMode = Walk;
        self->PathTo(NPCManager::ExitPoint);
    }
}

void CustomerAI::UpdateLeave(CustomerAI* self)
{
    if (!self->arrived)
        return;
    NPCManager& npcs = NPCManager::Instance();
    if (self->phase == 0 && !self->activeCustomer)
    {
        self->moveMode = Direct;
        self->SetWaypoint(NPCManager::SpawnPoint, true);
        self->phase = 1;
        self->arrived = false;
    }
    else if (self->phase == 0)
    {
        // arrived stays true here, but no branch handles phase 2, so the customer is added to
        // outsideCount only once.
        self->phase = 2;
        self->moveMode = Walk;
        npcs.outsideCount += 1;
    }
    else if (self->phase == 1)
    {
        // Back at the harbour: gone in this frame's lifecycle pass. The flag
        // keeps a second tick before then from counting it twice.
        Entity* entity = self->owner->owner;
        if (entity->scene)
            entity->scene->DestroyEntity(entity->GetHandle());
        npcs.outsideCount -= 1;
        self->arrived = false;
    }
}
