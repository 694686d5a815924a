#include "Engine/Scripts/NPC/CustomerAI.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include "Engine/Core/FrameClock.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/Shop/SeatBehaviour.h"
#include "Engine/Scripts/Shop/ShopQueueBehaviour.h"
#include "Game/AIPreferences.h"
#include "Game/GameController.h"
#include "Game/NPCManager.h"
#include "Game/NavGraph.h"
#include "Game/PatrolPaths.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (CustomerAI::RegisterVariables(VariableList{}), true);

using Machine = StateMachine<CustomerAI>;

double Now()
{
    return FrameClock::Instance().m_scaledTime;
}

// Euler angles (degrees) of the turn from +z to the horizontal part of
// direction; no turn for a zero direction.
Vec3 FacingRotation(const Vec3& direction)
{
    const Vec3 flat(direction.x, 0.0f, direction.z);
    if (flat.LengthSquared() <= Math::Epsilon * Math::Epsilon)
        return Vec3();
    return Quat::FromTo(Vec3(0.0f, 0.0f, 1.0f), flat).ToEuler();
}

// v no longer than limit (zero when v has no length).
Vec3 Clamped(Vec3 v, float limit)
{
    const float length = v.Length();
    if (length > limit)
        v = length > Math::Epsilon ? v / length * limit : Vec3();
    return v;
}

// The four places a customer without a free bench strolls to.
constexpr Vec3 WanderPoints[] = {
    {1350.0f, 55.0f, 550.0f}, {800.0f, 55.0f, 5400.0f}, {-1350.0f, 55.0f, 150.0f}, {-1000.0f, 55.0f, 1700.0f}};

// Conditions of the graph's transitions.
bool PhaseIsZero(CustomerAI* c)
{
    return c->phase == 0;
}
bool PhaseIsTwo(CustomerAI* c)
{
    return c->phase == 2;
}
bool PhaseIsTwoOnPatrol(CustomerAI* c)
{
    return c->phase == 2 && c->patrolPath;
}
bool PhaseIsTwoAsCustomer(CustomerAI* c)
{
    return c->phase == 2 && !c->patrolPath;
}
bool PhaseIsThree(CustomerAI* c)
{
    return c->phase == 3;
}
bool PatrolEnded(CustomerAI* c)
{
    return c->phase == -1;
}
bool BoughtDish(CustomerAI* c)
{
    return c->phase == 5;
}
bool BoughtNothing(CustomerAI* c)
{
    return c->phase == 7;
}

int PatrolNPCArchetype()
{
    static const int index = Factory::Instance().GetArchetypeIndex("PatrolNPC");
    return index;
}
} // namespace

std::atomic<bool> CustomerAI::greetLock{false};

CustomerAI::CustomerAI(ScriptComponent* owner)
    : Script(owner), speed(RandomRange<float>(300.0f, 400.0f)), lookAhead(speed)
{
    static std::once_flag graphBuilt;
    std::call_once(graphBuilt, &CustomerAI::BuildStateGraph);
}

CustomerAI::~CustomerAI() = default;

void CustomerAI::BuildStateGraph()
{
    using namespace CustomerState;
    Machine::AddState(Spawned, {nullptr, &UpdateSpawned, nullptr});
    Machine::AddState(Idle, {&IdleEnter, &IdleUpdate, &IdleExit});
    Machine::AddState(Patrol, {&PatrolEnter, &PatrolUpdate, &PatrolExit});
    Machine::AddState(Buy, {&BuyEnter, &BuyUpdate, &BuyExit});
    Machine::AddState(Eat, {&EatEnter, &EatUpdate, &EatExit});
    Machine::AddState(Wander, {&OnEnterWander, &UpdateWander, &OnExitWander});
    Machine::AddState(Leave, {&OnEnterLeave, &UpdateLeave, nullptr});

    Machine::AddTransition(Spawned, Patrol, &PhaseIsZero, 0);
    Machine::AddTransition(Spawned, Idle, &PhaseIsTwo, 1);
    Machine::AddTransition(Idle, Patrol, &PhaseIsTwoOnPatrol, 0);
    Machine::AddTransition(Idle, Buy, &PhaseIsTwoAsCustomer, 1);
    Machine::AddTransition(Idle, Leave, &PhaseIsThree, 2);
    Machine::AddTransition(Patrol, Idle, &PatrolEnded, 0);
    Machine::AddTransition(Buy, Eat, &BoughtDish, 0);
    Machine::AddTransition(Buy, Wander, &BoughtNothing, 1);
    Machine::AddTransition(Eat, Wander, &FinishedEating, 0);
    Machine::AddTransition(Wander, Idle, &PhaseIsZero, 0);
    Machine::AddTransition(Leave, Idle, &PhaseIsTwo, 0);

    // A missing file leaves the graph empty: customers walk straight.
    XMLHandle root;
    if (root.Open(std::string("Data/") + "AI/CustomerGraph.xml", "CustomerGraph", XMLFlags::Read))
        CustomerNavGraph().Load(root);
}

// ---------------------------------------------------------------------------
// Saving and the script's life

void CustomerAI::Serialize(XMLHandle& element)
{
    SerializeVariables(element);
    if (element.IsNull())
        return;
    const std::string name = patrolPath ? PatrolPaths::Instance().NameOf(patrolIndex) : std::string();
    XMLHandle child = element.GetOrAddChild("Patrol", 1);
    child.SetAttribute("Patrol", name);
}

void CustomerAI::Deserialize(XMLHandle& element)
{
    DeserializeVariables(element);
    if (element.IsNull())
        return;
    XMLHandle child = element.Child("Patrol");
    const std::string name = child ? child.Attribute("Patrol").as_string() : "";
    const PatrolPaths& paths = PatrolPaths::Instance();
    patrolIndex = paths.IndexOf(name);
    patrolPath = patrolIndex >= 0 ? paths.Points(patrolIndex) : nullptr;
}

void CustomerAI::Start()
{
    Entity* entity = owner->owner;
    transform = entity->GetComponent<Transform>();
    body = entity->GetComponent<RigidBodyComponent>();
    renderer = entity->GetComponent<ModelRenderer>();
    hierarchy = entity->GetComponent<HierarchyComponent>();

    if (customerType == 5)
        customerType = static_cast<std::uint8_t>(RandomRangeInt(0, 4));
    static const char* const models[] = {"NPC_02_Animations.lmf", "NPC_03_Animations.lmf", "NPC_04_Animations.lmf",
                                         "NPC_05_Animations.lmf", "NPC_06_Animations.lmf"};
    if (renderer && customerType < 5)
        renderer->SetModel(models[customerType]);

    stateMachine.SetState(stateMachine.currentId);
}

void CustomerAI::Stop()
{
    transform = nullptr;
    body = nullptr;
    renderer = nullptr;
    if (!patrolPath && activeCustomer)
        NPCManager::Instance().RemoveCustomer(this);
    if (greeting)
    {
        greeting = false;
        greetLock.exchange(false);
    }
}

void CustomerAI::Update(double)
{
    if (rotationPending && transform)
        transform->rot_ = pendingRotation;
    rotationPending = false;
    stateMachine.Update();
}

// ---------------------------------------------------------------------------
// Helpers of the state functions

void CustomerAI::SetWaypoint(const Vec3& point, bool replace)
{
    if (replace && !waypoints.empty())
        waypoints.front() = point;
    else
        waypoints.push_back(point);
}

void CustomerAI::PathTo(const Vec3& point)
{
    CustomerNavGraph().FindPath(transform ? transform->trans_ : Vec3(), point, waypoints);
}

void CustomerAI::Play(const char* animation)
{
    if (renderer)
        renderer->PlayAnimation(animation);
}

void CustomerAI::SwitchWalkAnimation()
{
    if (!renderer || !body)
        return;
    const std::string name = renderer->GetAnimationName();
    if (body->velocity.LengthSquared() < 0.01f)
    {
        if (name == "Run")
            Play("Idle");
        else if (name == "CarryRun")
            Play("CarryIdle");
    }
    else
    {
        if (name == "Idle")
            Play("Run");
        else if (name == "CarryIdle")
            Play("CarryRun");
    }
}

Entity* CustomerAI::FoodModel() const
{
    if (!hierarchy || hierarchy->children.size() < 2)
        return nullptr;
    return std::next(hierarchy->children.begin())->Get<Entity>();
}

const UserRecipe* CustomerAI::BuyDish()
{
    GameController& game = GameController::Instance();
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
// Spawned and Idle

void CustomerAI::UpdateSpawned(CustomerAI* self)
{
    if (self->patrolPath)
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
    if (!self->patrolPath)
    {
        // Balance the customers against the day's quota.
        NPCManager& npcs = NPCManager::Instance();
        const int room = npcs.Room();
        if (room < 0 && self->activeCustomer)
        {
            self->activeCustomer = false;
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
    if (static_cast<unsigned>(self->phase) > 3u)
        self->phase = 0;
}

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
        self->phase = -1;
        return;
    }
    self->PathTo(self->patrolPath->front());
    self->phase = 1;
    self->arrived = false;
}

void CustomerAI::PatrolUpdate(CustomerAI* self)
{
    if (!self->arrived || !self->patrolPath || self->patrolPath->empty())
        return;
    if (RandomRange<float>(0.0f, 1.0f) < 0.15f)
    {
        self->phase = -1;
        return;
    }
    const std::size_t count = self->patrolPath->size();
    const std::size_t i = static_cast<unsigned>(self->phase) < count ? static_cast<std::size_t>(self->phase) : 0;
    self->phase = static_cast<int>(i) + 1;
    self->PathTo((*self->patrolPath)[i]);
    self->arrived = false;
}

void CustomerAI::PatrolExit(CustomerAI* self, int)
{
    self->phase = 0;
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

bool CustomerAI::JoinQueue()
{
    QueueRecord* record = NPCManager::Instance().PickFreeQueue();
    if (!record || !record->queue)
        return false;
    phase = 0;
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

bool CustomerAI::RetryDue()
{
    if (!(Now() - phaseStart > waitTime))
        return false;
    ++retries;
    StartRetryWait();
    return true;
}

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
            self->arriveFactor = 0.1f;
            self->SetWaypoint(queue->EndPos, true);
            self->phase = 1;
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
                self->phase = 6;
            }
            break;
        case 3: // waiting to be served
            if (Now() - self->phaseStart > self->waitTime)
            {
                self->SetWaypoint(exit, true);
                self->arrived = false;
                self->arriveFactor = 0.3f;
                self->moveMode = Walk;
                self->phase = 4;
                self->speed /= 3.0f;
                self->lookAhead = self->speed;
                Entity* npc = self->owner->owner;
                if (npc->scene)
                {
                    const Handle food = Factory::Instance().CreateFromArchetype("FoodModel", *npc->scene);
                    if (Entity* model = food.Get<Entity>())
                    {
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
    if (self->phase == 1 || self->phase == 2)
        self->SwitchWalkAnimation();
}

void CustomerAI::BuyExit(CustomerAI* self, int)
{
    if (ShopQueueBehaviour* const* queue = std::get_if<ShopQueueBehaviour*>(&self->target))
        (*queue)->customerCount -= 1;
    self->target = std::monostate{};
}

// ---------------------------------------------------------------------------
// Eat

void CustomerAI::EatEnter(CustomerAI* self, int)
{
    self->arrived = false;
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
        if (!nearest || d < best)
        {
            nearest = &record;
            best = d;
        }
    }
    if (!nearest)
        return false;
    phase = 0;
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
            if (const Transform* t = record->seat->owner->owner->GetComponent<Transform>())
                seatPosition = t->trans_;
            self->arriveFactor = 0.01f;
            self->SetWaypoint(seatPosition + record->seat->direction * 0.3f, false);
            self->phase = 1;
            self->arrived = false;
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
                self->speed *= 3.0f;
                self->moveMode = Walk;
                self->phase = 3;
                self->Play("Run");
                if (Entity* food = self->FoodModel(); food && food->scene)
                    food->scene->DestroyEntity(food->GetHandle());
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
    if (self->phase != 1)
        self->SwitchWalkAnimation();
}

void CustomerAI::EatExit(CustomerAI* self, int)
{
    if (SeatRecord* const* record = std::get_if<SeatRecord*>(&self->target); record && (*record)->seat)
        (*record)->seat->isFree = true;
    self->target = std::monostate{};
}

bool CustomerAI::FinishedEating(CustomerAI* self)
{
    return self->phase == 4;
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

void CustomerAI::UpdateWander(CustomerAI* self)
{
    if (!self->arrived)
        return;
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
        self->rotationPending = false;
        self->waitTime = RandomRangeInt(10, 15);
        self->phaseStart = Now();
        self->phase = 4;
        self->Play("Sitting");
        self->greetAllowed = false;
        break;
    case 4:
        if (bench && Now() - self->phaseStart > self->waitTime)
        {
            self->SetWaypoint(bench->approachPoint, false);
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
        self->lookAhead = self->speed;
    }
}

// ---------------------------------------------------------------------------
// Leave

void CustomerAI::OnEnterLeave(CustomerAI* self, int)
{
    self->arrived = false;
    self->phase = 0;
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

// ---------------------------------------------------------------------------
// Early update: greeting and steering (worker threads)

void CustomerAI::EarlyUpdate(double dt)
{
    if (!transform || !body)
        return;
    const float step = static_cast<float>(dt);
    if (Greet(step))
        return;
    Steer(step);
}

bool CustomerAI::Greet(float dt)
{
    enum Result
    {
        None,
        Begin,
        Continue,
        End
    } result = None;

    Vec3 d;
    bool near = false;
    if (greetAllowed)
    {
        if (Entity* player = GameController::Instance().playerRef.Get<Entity>())
        {
            if (const Transform* t = player->GetComponent<Transform>())
            {
                d = t->trans_ - transform->trans_;
                near = d.LengthSquared() < 14400.0f;
            }
        }
    }
    if (near)
    {
        if (greeting)
            result = Continue;
        else
        {
            bool expected = false;
            if (greetLock.compare_exchange_strong(expected, true))
            {
                greeting = true;
                result = Begin;
            }
        }
    }
    else if (greeting)
    {
        greeting = false;
        greetLock.exchange(false);
        result = End;
    }

    if (result == None || stateMachine.currentId != CustomerState::Wander)
        return false;

    BillboardComponent* emote = nullptr;
    if (hierarchy && !hierarchy->children.empty())
        if (Entity* child = hierarchy->children.front().Get<Entity>())
            emote = child->GetComponent<BillboardComponent>();

    switch (result)
    {
    case Begin:
        if (emote)
        {
            emote->m_active = true;
            emote->animation.Reset();
        }
        greetTimer = 0.0f;
        greetFrame = 0;
        Play("Wave");
        break;
    case Continue:
        greetTimer += dt;
        if (greetFrame <= 1 && greetTimer > 0.2f)
        {
            greetTimer -= 0.2f;
            if (emote)
                emote->animation.Step(1);
            greetFrame += 1;
        }
        if (greetFrame == 2)
        {
            if (emote)
                emote->animation.SetFrame(2);
            greetFrame = 3;
        }
        else if (greetTimer > 5.0f)
        {
            greetAllowed = false;
        }
        break;
    case End:
        if (emote)
            emote->m_active = false;
        Play("Run");
        break;
    default:
        break;
    }
    // Stand still facing the player while waving.
    body->velocity = Vec3();
    pendingRotation = FacingRotation(d);
    rotationPending = true;
    return true;
}

void CustomerAI::ApplySteering(Vec3 v, bool perStep)
{
    if (!body)
        return;
    v = Clamped(v, speed);
    if (perStep)
    {
        // A frame without time has no step to divide by.
        const double dt = FrameClock::Instance().m_scaledDt;
        if (!(dt > 0.0))
            return;
        v /= static_cast<float>(dt);
    }
    body->AddForce(v * body->mass);
}

void CustomerAI::Steer(float dt)
{
    if (moveMode == Stopped || waypoints.empty())
        return;

    const Vec3 v = body->velocity;
    const bool still = v.LengthSquared() < 0.001f;
    const Vec3 p = transform->trans_;
    const Vec3 w = waypoints.front();
    const Vec3 d(w.x - p.x, 0.0f, w.z - p.z);
    const float radius = arriveFactor * speed;
    const Vec3 s(v.x * dt, 0.0f, v.z * dt);

    // Reached when inside the arrival radius, or when this frame's step
    // passes through it.
    bool reached = radius * radius > d.LengthSquared();
    if (!reached && s.LengthSquared() >= 0.1f)
    {
        const float a = d.LengthSquared();
        const float b = 2.0f * d.Dot(s);
        const float c = s.LengthSquared() - radius * radius;
        const float discriminant = b * b - 4.0f * a * c;
        if (a > 0.0f && discriminant >= 0.0f)
        {
            const float t = (-b - std::sqrt(discriminant)) / (2.0f * a);
            reached = t >= 0.0f && t <= 1.0f;
        }
    }

    if (reached)
    {
        waypoints.pop_front();
        if (waypoints.empty())
        {
            arrived = true;
            ApplySteering(Vec3(-v.x, 0.0f, -v.z), true);
        }
    }
    else
    {
        bool seek = true;
        if (moveMode != Direct)
        {
            Vec3 direction(v.x, 0.0f, v.z);
            if (still)
            {
                const Mat4 r = transform->GetRotationMatrix();
                direction = Vec3(r.m[2], r.m[6], r.m[10]);
            }
            const Entity* self = owner->owner;
            const ColliderComponent* obstacle = nullptr;
            float h = 0.0f;
            for (const RaycastHit& hit : PhysicsWorld::Instance().Raycast(p, direction, lookAhead))
            {
                const Entity* other = hit.collider->GetOwner();
                if (other == self)
                    continue;
                if (hit.collider->active || (other && other->archetypeIndex == PatrolNPCArchetype()))
                {
                    obstacle = hit.collider;
                    h = hit.distance;
                    break;
                }
            }
            if (obstacle)
            {
                seek = false;
                const float u = 1.0f - h / lookAhead;
                Vec3 brake(-v.x * u, 0.0f, -v.z * u);
                if (moveMode == Walk)
                {
                    // Step sideways, away from the obstacle.
                    const Vec3 side = Normalize(Vec3(direction.z, 0.0f, -direction.x));
                    const Vec3 r = obstacle->transform->trans_ - p;
                    const Vec3 steer = Clamped(side * -r.Dot(side) + brake, speed);
                    body->AddForce(steer * body->mass);
                }
                else
                {
                    if (h < arriveFactor * speed)
                        brake = Vec3(-v.x, 0.0f, -v.z);
                    ApplySteering(brake, true);
                }
            }
        }
        if (seek)
        {
            const float distance = d.Length();
            const float slow = distance >= speed ? 1.0f : std::max(0.7f, (distance / speed) * (distance / speed));
            const Vec3 toward = distance > Math::Epsilon ? d / distance : Vec3();
            const Vec3 steer = Clamped(toward * speed * slow - Vec3(v.x, 0.0f, v.z), speed);
            body->AddForce(steer * body->mass);
        }
    }

    if (!still)
    {
        pendingRotation = FacingRotation(v);
        rotationPending = true;
    }
}
