/*
 * Holds the life cycle of a walking character and the helpers its state functions share. Start
 * fetches the components, settles the model and sets the state; after that each Update applies the
 * rotation left by the early update and ticks the state machine. The state functions give
 * destinations through SetWaypoint and PathTo, which fill the waypoint list the steering consumes.
 * A patrol path, restored by name in Deserialize, separates patrol walkers from customers.
 */
#include "Engine/Scripts/NPC/CustomerAI.h"

#include <mutex>
#include <string>

#include "Engine/Core/Random.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Game/NPCManager.h"
#include "Game/NavGraph.h"
#include "Game/PatrolPaths.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (CustomerAI::RegisterVariables(VariableList{}), true);
} // namespace

std::atomic<bool> CustomerAI::greetLock{false};

// lookAhead copies the speed just drawn, which works because speed is declared before it in the
// class.
CustomerAI::CustomerAI(ScriptComponent* owner)
    : Script(owner), speed(RandomRange<float>(300.0f, 400.0f)), lookAhead(speed)
{
    static std::once_flag graphBuilt;
    std::call_once(graphBuilt, &CustomerAI::BuildStateGraph);
}

CustomerAI::~CustomerAI() = default;

// ---------------------------------------------------------------------------
// Saving and the script's life

void CustomerAI::Serialize(XMLHandle& element)
{
    SerializeVariables(element);
    if (element.IsNull())
        return;
    // The path is saved by name rather than by index, so a saved character does not depend on the
    // order of the path table.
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
    // A missing child or an unknown name leaves no path, and the character then acts as a
    // customer.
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
    // The bound protects the array: a type above 5 is not redrawn above and keeps the model it
    // has.
    if (renderer && customerType < 5)
        renderer->SetModel(models[customerType]);

    // Comes last because the state functions use the components and the type settled above.
    stateMachine.SetState(stateMachine.currentId);
}

void CustomerAI::Stop()
{
    transform = nullptr;
    body = nullptr;
    renderer = nullptr;
    if (!patrolPath && activeCustomer)
        NPCManager::Instance().RemoveCustomer(this);
    // Only the character that holds the lock may release it; if it stopped without doing so,
    // nobody could wave again.
    if (greeting)
    {
        greeting = false;
        greetLock.exchange(false);
    }
}

void CustomerAI::Update(double)
{
    // Applied before the state machine runs, so a rotation set by a state function, such as
    // EatUpdate turning a customer on its seat, has the last word in this tick.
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
    // The length is squared, so the body counts as standing below a speed of 0.1. Animations
    // outside the two pairs, such as "Eating", are left alone.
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
    // The food is the second child, so fewer than two children means nothing is carried.
    if (!hierarchy || hierarchy->children.size() < 2)
        return nullptr;
    return std::next(hierarchy->children.begin())->Get<Entity>();
}
