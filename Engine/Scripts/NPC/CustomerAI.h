#pragma once
// The town's walking characters: patrol walkers that follow a named patrol
// path, and restaurant customers that queue at a shop, buy a dish from the
// player's menu, carry it to a seat, eat, rest on a bench or wander, and come
// back for more. Behaviour is a StateMachine<CustomerAI> over the graph that
// BuildStateGraph registers once; the state functions set destinations and
// move modes, and the early update steers the body along the waypoints and
// sets `arrived` when the last one is reached.
//
// Must stay true: the state functions run on the main thread (Update); the
// early update runs on the workers and writes only this character's own body,
// waypoints, greeting fields, renderer animation and emote billboard. Its
// rotation is handed to the main thread, because other characters' rays read
// transforms during the same pass.
#include <atomic>
#include <cstdint>
#include <list>
#include <variant>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"
#include "Game/StateMachine.h"

class Entity;
class HierarchyComponent;
class ModelRenderer;
class RigidBodyComponent;
class ShopQueueBehaviour;
class Transform;
struct BenchRecord;
struct SeatRecord;
struct UserRecipe;

// The ids of the customer state graph.
namespace CustomerState
{
enum : int
{
    Spawned = 0,
    Idle = 1,
    Patrol = 2,
    Buy = 3,
    Eat = 4,
    Wander = 5,
    Leave = 6,
};
} // namespace CustomerState

class CustomerAI : public Script
{
    HW_REFLECTED_VARIABLES(CustomerAI)

public:
    // How the early update moves the body toward the first waypoint.
    enum MoveMode : int
    {
        Queue = 0,   // seek; brake for an obstacle ahead (queueing)
        Walk = 1,    // seek; step sideways around an obstacle ahead
        Stopped = 2, // no steering
        Direct = 3,  // seek without looking for obstacles
    };

    // The queue, seat or bench seat in use.
    using Target = std::variant<std::monostate, ShopQueueBehaviour*, SeatRecord*, BenchRecord*>;

    // The first customer of the run builds the shared state graph.
    explicit CustomerAI(ScriptComponent* owner);
    ~CustomerAI() override;

    // The table is empty; the element holds one child "Patrol" naming the
    // patrol path the character walks (empty when it has none).
    void Serialize(XMLHandle& element) override;
    void Deserialize(XMLHandle& element) override;
    void Start() override;
    void Stop() override;
    // Greeting wave and steering along the waypoints (worker threads).
    void EarlyUpdate(double dt) override;
    // One tick of the state machine (main thread).
    void Update(double dt) override;

    // Registers the seven states and eleven transitions, and loads the
    // navigation graph. Runs once per run, from the first creation.
    static void BuildStateGraph();

    // With replace set and waypoints not empty the first waypoint becomes
    // point; otherwise point is appended.
    void SetWaypoint(const Vec3& point, bool replace);
    // Appends the graph route from the character's position to point.
    void PathTo(const Vec3& point);
    // Clamps v to speed, divides it by the frame step when perStep, and adds
    // it to the body as an acceleration.
    void ApplySteering(Vec3 v, bool perStep);

    // State functions of the graph.
    static void UpdateSpawned(CustomerAI* self);
    static void IdleEnter(CustomerAI* self, int previous);
    static void IdleUpdate(CustomerAI* self);
    static void IdleExit(CustomerAI* self, int next);
    static void PatrolEnter(CustomerAI* self, int previous);
    static void PatrolUpdate(CustomerAI* self);
    static void PatrolExit(CustomerAI* self, int next);
    static void BuyEnter(CustomerAI* self, int previous);
    static void BuyUpdate(CustomerAI* self);
    static void BuyExit(CustomerAI* self, int next);
    static void EatEnter(CustomerAI* self, int previous);
    static void EatUpdate(CustomerAI* self);
    static void EatExit(CustomerAI* self, int next);
    static void OnEnterWander(CustomerAI* self, int previous);
    static void UpdateWander(CustomerAI* self);
    static void OnExitWander(CustomerAI* self, int next);
    static void OnEnterLeave(CustomerAI* self, int previous);
    static void UpdateLeave(CustomerAI* self);
    static bool FinishedEating(CustomerAI* self);

    StateMachine<CustomerAI> stateMachine{this};
    Transform* transform = nullptr;
    RigidBodyComponent* body = nullptr;
    ModelRenderer* renderer = nullptr;
    HierarchyComponent* hierarchy = nullptr;
    // 0 to 4: the model and the taste; 5: chosen at random at start.
    std::uint8_t customerType = 5;
    // Index of the patrol path in the patrol path table, -1 when none.
    int patrolIndex = -1;
    // That path's points; a character with a path is a patrol walker.
    const std::vector<Vec3>* patrolPath = nullptr;
    std::list<Vec3> waypoints; // the first is the current destination
    float speed;               // steering limit, units per second
    float lookAhead;           // length of the obstacle ray
    int moveMode = Queue;
    bool greetAllowed = false;
    bool greeting = false; // holds greetLock and is waving
    float greetTimer = 0.0f;
    int greetFrame = 0;
    double phaseStart = 0.0; // scaled time at which the current wait began
    double waitTime = 0.0;
    Target target;
    int phase = 0;             // step within the current state; the transitions test it
    float arriveFactor = 0.3f; // arrival radius as a fraction of speed
    bool arrived = false;
    bool activeCustomer = false; // counts as one of the NPC manager's customers
    // Looks for a free queue or seat so far in this state (all were full).
    int retries = 0;

    // A customer finding every queue or seat full looks again this often, and
    // gives up after this many looks.
    static constexpr double RetryWait = 3.0;
    static constexpr int MaxRetries = 3;

    // At most one character waves at the player at a time.
    static std::atomic<bool> greetLock;

private:
    void Play(const char* animation);
    // Idle <-> Run and CarryIdle <-> CarryRun by whether the body moves.
    void SwitchWalkAnimation();
    // Buys the first dish of the type's ranking that is on the menu; the
    // sold dish, or null.
    const UserRecipe* BuyDish();
    // The carried food model (hierarchy child 1), or null.
    Entity* FoodModel() const;
    // Joins a random queue with room and heads for its approach point; false
    // when every queue is full.
    bool JoinQueue();
    // Takes the nearest free seat and heads for it; false when none is free.
    bool TakeNearestSeat();
    void StartRetryWait();
    // Whether the retry wait is over; then counts the look and waits anew.
    bool RetryDue();
    // Greeting step of the early update; true when it ends the update.
    bool Greet(float dt);
    void Steer(float dt);

    // Rotation the early update chose, applied on the main thread.
    Vec3 pendingRotation;
    bool rotationPending = false;
};
