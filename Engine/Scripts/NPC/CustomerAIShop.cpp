// The customer's visit to the shop: Buy (queue, counter, the dish) and Eat
// (seat, meal).
#include <algorithm>

#include "Engine/Core/Random.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Scripts/NPC/CustomerAI.h"
#include "Engine/Scripts/NPC/CustomerAIDetail.h"
#include "Engine/Scripts/Shop/SeatBehaviour.h"
#include "Engine/Scripts/Shop/ShopQueueBehaviour.h"
#include "Game/AIPreferences.h"
#include "Game/GameController.h"
#include "Game/NPCManager.h"

using CustomerAIDetail::FacingRotation;
using CustomerAIDetail::Now;

// Goes through the type's ranking in order and sells the first dish that is on the menu, has a
// user recipe and is accepted by Sell. The result points into UserRecipes and is not a copy; null
// means nothing was sold.
const UserRecipe* CustomerAI::BuyDish()
{
    GameController& game = GameController::Instance();
    // Keeps the index below inside the preference table.
    if (customerType >= AIPreferences::TypeCount)
        return nullptr;
    for (const auto& [recipe, distance] : AIPreferences::Instance().entries[customerType].ranking)
    {
        if (std::find(game.ShopRecipeList.begin(), game.ShopRecipeList.end(), recipe) == game.ShopRecipeList.end())
            continue;
        const auto dish = game.UserRecipes.find(recipe);
        if (dish == game.UserRecipes.end())
            continue;
        if (dish->second.Sell(true))
            return &dish->second;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Buy

void CustomerAI::BuyEnter(CustomerAI* self, int)
{
    self->arrived = false;
    self->moveMode = Walk;
    self->retries = 0;
    if (!self->JoinQueue())
    {
        // Every queue is full: wait and look again (BuyUpdate, phase 6).
        self->phase = 6;
        self->StartRetryWait();
        self->Play("Idle");
    }
}


// Changes nothing when it fails, so BuyEnter and BuyUpdate can both call it and keep their waiting
// phase.
bool CustomerAI::JoinQueue()
{
    QueueRecord* record = NPCManager::Instance().PickFreeQueue();
    if (!record || !record->queue)
        return false;
    phase = 0;
    // The place is counted on joining, not on arrival, so customers still on their way take up
    // room too. BuyExit gives it back.
    record->queue->customerCount += 1;
    target = record->queue;
    PathTo(record->queue->Support);
    return true;
}

void CustomerAI::StartRetryWait()
{
    waitTime = RetryWait;
    phaseStart = Now();
}

// With a wait of 3 s and 3 looks, a customer that finds nothing looks again after about 3, 6 and 9
// s and gives up at the last one.
bool CustomerAI::RetryDue()
{
    if (!(Now() - phaseStart > waitTime))
        return false;
    ++retries;
    StartRetryWait();
    return true;
}

// Moves through the phases one arrival at a time: 0 to the approach point, 1 to the back, 2 to the
// counter, 3 being served, 4 walking out, 5 done with a dish. Phase 6 is the way out without one
// or, with no queue held, the wait for a free queue; 7 ends the visit.
void CustomerAI::BuyUpdate(CustomerAI* self)
{
    ShopQueueBehaviour* const* held = std::get_if<ShopQueueBehaviour*>(&self->target);
    ShopQueueBehaviour* queue = held ? *held : nullptr;
    if (self->arrived && queue)
    {
        // Out of the queue, 200 units past the counter.
        const Vec3 exit = queue->StartPos + Normalize(queue->StartPos - queue->EndPos) * 200.0f;
        switch (self->phase)
        {
        case 0: // at the approach point
            // A smaller arrival radius for the queue: at a speed of 350 it is 35 units instead of
            // 105.
            self->arriveFactor = 0.1f;
            self->SetWaypoint(queue->EndPos, true);
            self->phase = 1;
            // Cleared with each new destination; otherwise the next tick would take the old
            // arrival for the new one.
            self->arrived = false;
            self->lookAhead = 80.0f;
            break;
        case 1: // at the back of the queue
            self->moveMode = Queue;
            self->SetWaypoint(queue->StartPos, true);
            self->phase = 2;
            self->arrived = false;
            break;
        case 2: // at the counter
            if (const UserRecipe* dish = self->BuyDish(); dish && dish->Time != 0.0f)
            {
                // Level 0 counts as 1, which avoids a division by zero. A dish time of 30 at level
                // 2 gives a wait of 30 / (2 x 3) = 5 s.
                const unsigned level = std::max(GameController::Instance().ShopLevels[2].Level, 1u);
                self->moveMode = Stopped;
                self->waitTime = dish->Time / (static_cast<float>(level) * 3.0f);
                self->phaseStart = Now();
                self->phase = 3;
                self->Play("Idle");
            }
            else
            {
                // Nothing to carry: on to Wander at once, the way out first.
                self->SetWaypoint(exit, true);
                // arrived stays set, so the next tick goes straight on to phase 7 and the way out
                // remains as a waypoint for the next state.
                self->phase = 6;
            }
            break;
        case 3: // waiting to be served
            // arrived is still set from the counter, so this case is tested every tick until the
            // time is up.
            if (Now() - self->phaseStart > self->waitTime)
            {
                // With the back of the queue at z = -300 and the counter at z = 0, the exit is at
                // z = 200.
                self->SetWaypoint(exit, true);
                self->arrived = false;
                self->arriveFactor = 0.3f;
                self->moveMode = Walk;
                self->phase = 4;
                // Walks slower with the dish, 360 becoming 120, and the obstacle ray shrinks with
                // it. EatUpdate multiplies by three again after a meal on a seat.
                self->speed /= 3.0f;
                self->lookAhead = self->speed;
                Entity* npc = self->owner->owner;
                if (npc->scene)
                {
                    const Handle food = Factory::Instance().CreateFromArchetype("FoodModel", *npc->scene);
                    if (Entity* model = food.Get<Entity>())
                    {
                        // A character without children so far has no hierarchy component, and the
                        // food needs one to be attached to.
                        if (!self->hierarchy)
                            self->hierarchy = npc->AddComponent<HierarchyComponent>();
                        self->hierarchy->AddChild(food);
                        if (Transform* t = model->GetComponent<Transform>())
                        {
                            t->ltrans_ = Vec3(0.0f, 0.27f, 0.0f);
                            t->lsca_.x *= 1.3f;
                            t->lsca_.z *= 1.3f;
                        }
                    }
                }
                self->Play("CarryRun");
            }
            break;
        case 4: // out of the queue with the dish
            self->phase = 5;
            break;
        case 6:
            self->phase = 7;
            break;
        default:
            break;
        }
    }
    else if (self->arrived && self->phase == 6)
    {
        self->phase = 7;
    }
    else if (!queue && self->phase == 6 && self->RetryDue())
    {
        // No queue had room: try again, and after a few tries stroll instead,
        // so the customer passes Idle again and counts honestly in the quota.
        if (self->JoinQueue())
            self->Play("Run");
        else if (self->retries >= MaxRetries)
            self->phase = 7;
    }
    // Customers stop and go while queueing, so the animation follows the body's movement in these
    // phases.
    if (self->phase == 1 || self->phase == 2)
        self->SwitchWalkAnimation();
}

void CustomerAI::BuyExit(CustomerAI* self, int)
{
    // The target holds a queue only after JoinQueue succeeded, which never stores null; a customer
    // that gave up has no place to return.
    if (ShopQueueBehaviour* const* queue = std::get_if<ShopQueueBehaviour*>(&self->target))
        (*queue)->customerCount -= 1;
    self->target = std::monostate{};
}

// ---------------------------------------------------------------------------
// Eat

void CustomerAI::EatEnter(CustomerAI* self, int)
{
    self->arrived = false;
    // Clears the 5 left by Buy. Phase 3 has two meanings in this state, told apart by the target:
    // without a seat it is the wait for one, with a seat the walk back from it.
    self->phase = 0;
    self->moveMode = Walk;
    self->retries = 0;
    if (!self->TakeNearestSeat())
    {
        // Every seat is taken: wait with the dish and look again (EatUpdate).
        self->phase = 3;
        self->StartRetryWait();
    }
}

bool CustomerAI::TakeNearestSeat()
{
    const Vec3 position = transform ? transform->trans_ : Vec3();
    SeatRecord* nearest = nullptr;
    float best = 0.0f;
    for (auto& [handle, record] : NPCManager::Instance().seats)
    {
        if (!record.seat || !record.seat->isFree)
            continue;
        const float d = (record.position - position).LengthSquared();
        // Squared distances are enough for comparing, and on a tie the seat found first stays.
        if (!nearest || d < best)
        {
            nearest = &record;
            best = d;
        }
    }
    if (!nearest)
        return false;
    phase = 0;
    // Reserved before the walk begins, so no other customer heads for the same seat.
    nearest->seat->isFree = false;
    target = nearest;
    PathTo(nearest->position);
    return true;
}

void CustomerAI::EatUpdate(CustomerAI* self)
{
    SeatRecord* const* held = std::get_if<SeatRecord*>(&self->target);
    SeatRecord* record = held ? *held : nullptr;
    if (!record && self->phase == 3 && self->RetryDue())
    {
        // No seat was free: try again; after a few tries the dish is eaten
        // up standing and the customer strolls on.
        if (!self->TakeNearestSeat() && self->retries >= MaxRetries)
        {
            // The dish must go here too, since this way out skips the meal that would otherwise
            // remove it.
            if (Entity* food = self->FoodModel(); food && food->scene)
                food->scene->DestroyEntity(food->GetHandle());
            self->Play("Run");
            self->phase = 4;
        }
    }
    else if (self->arrived && record)
    {
        switch (self->phase)
        {
        case 0: // near the seat: step to the place in front of it
        {
            Vec3 seatPosition = record->position;
            // Prefers the seat's present position; the recorded one serves only when it has no
            // Transform.
            if (const Transform* t = record->seat->owner->owner->GetComponent<Transform>())
                seatPosition = t->trans_;
            // The place in front of the seat must be met closely: at a carrying speed of 120 the
            // radius is 1.2 units.
            self->arriveFactor = 0.01f;
            self->SetWaypoint(seatPosition + record->seat->direction * 0.3f, false);
            self->phase = 1;
            self->arrived = false;
            // Goes straight in without looking for obstacles, so the seat itself cannot hold the
            // customer off.
            self->moveMode = Direct;
            self->lookAhead = 50.0f;
            break;
        }
        case 1: // seated
            if (self->transform)
                self->transform->rot_ = FacingRotation(record->seat->direction);
            self->rotationPending = false;
            self->moveMode = Stopped;
            self->waitTime = RandomRange<double>(10.0, 20.0);
            self->phaseStart = Now();
            self->phase = 2;
            self->Play("Eating");
            if (Entity* food = self->FoodModel())
                if (Transform* t = food->GetComponent<Transform>())
                    t->ltrans_ = Vec3(0.0f, -0.1f, 0.7f);
            break;
        case 2: // eating
            if (Now() - self->phaseStart > self->waitTime)
            {
                // Undoes the slowdown made when the dish was handed over: 120 becomes 360 again.
                self->speed *= 3.0f;
                self->moveMode = Walk;
                self->phase = 3;
                self->Play("Run");
                if (Entity* food = self->FoodModel(); food && food->scene)
                    food->scene->DestroyEntity(food->GetHandle());
                // Leads back to the point where the graph route ended, so the next route starts
                // from there and not from the seat.
                self->SetWaypoint(record->position, false);
                self->arrived = false;
            }
            break;
        case 3: // back where the walk to the seat ended
            self->arriveFactor = 0.3f;
            self->lookAhead = self->speed;
            self->phase = 4;
            break;
        default:
            break;
        }
    }
    // Left out on the last step to the seat. While seated the call has no effect, because "Eating"
    // is in neither pair.
    if (self->phase != 1)
        self->SwitchWalkAnimation();
}

void CustomerAI::EatExit(CustomerAI* self, int)
{
    // Frees the seat for others; a customer that ate standing holds no record and skips this.
    if (SeatRecord* const* record = std::get_if<SeatRecord*>(&self->target); record && (*record)->seat)
        (*record)->seat->isFree = true;
    self->target = std::monostate{};
}
