/*
 * Moves the right hand over the ingredients table and turns one pull of the right trigger into at
 * most one food taken. Collision callbacks choose the target: entering a food stores its handle in
 * targetFood, and UpdateHand reads that handle when the trigger goes down. Start has to run first,
 * since it caches the components and the resting position and adds the callbacks, which Stop
 * removes. Outside the ingredients view the hand returns to its resting position and is hidden.
 */
#include "Engine/Scripts/Player/HandBehaviourIT.h"

#include <algorithm>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "Engine/Scripts/Player/PlayerSupport.h"
#include "Engine/Scripts/Kitchen/SpawnPointBehaviour.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using GameDetail::ComponentOf;
using GameDetail::ScriptOf;

HW_REGISTER_VARIABLES(HandBehaviourIT, HW_VARIABLE(handSpeed, TypeCode::Float, VariableFlags::Shown))

namespace
{
// The table itself and its spots are not what the hand takes.
bool Ignored(Entity* other)
{
    return !other || other->name == "IngredientsTable" || ScriptOf<SpawnPointBehaviour>(other) != nullptr;
}
} // namespace

HandBehaviourIT::HandBehaviourIT(ScriptComponent* owner) : Script(owner)
{}

HandBehaviourIT::~HandBehaviourIT() = default;

void HandBehaviourIT::Start()
{
    entity = owner ? owner->owner : nullptr;
    if (!entity)
        return;
    transform = entity->GetComponent<Transform>();
    pad = &InputManager::Instance().gamepad;
    gameController = &GameController::Instance();
    rigidBody = entity->GetComponent<RigidBodyComponent>();
    if (transform)
        startPosition = transform->trans_;
    if (ModelRenderer* m = entity->GetComponent<ModelRenderer>())
        m->m_active = false;
    // Start may run again without adding the callbacks twice, because registered stays set until
    // Stop clears it.
    if (ColliderComponent* collider = entity->GetComponent<ColliderComponent>(); collider && !registered)
    {
        collider->AddCallback(ColliderComponent::Enter, &HandBehaviourIT::OnHandEnter, this);
        collider->AddCallback(ColliderComponent::Stay, &HandBehaviourIT::OnHandStay, this);
        collider->AddCallback(ColliderComponent::Exit, &HandBehaviourIT::OnHandExit, this);
        registered = true;
    }
}

// Takes off the same three callbacks that Start added, so the collider no longer calls into this
// script. Without a collider or a registration there is nothing to undo.
void HandBehaviourIT::Stop()
{
    ColliderComponent* collider = ComponentOf<ColliderComponent>(entity);
    if (!collider || !registered)
        return;
    collider->RemoveCallback(ColliderComponent::Enter, &HandBehaviourIT::OnHandEnter, this);
    collider->RemoveCallback(ColliderComponent::Stay, &HandBehaviourIT::OnHandStay, this);
    collider->RemoveCallback(ColliderComponent::Exit, &HandBehaviourIT::OnHandExit, this);
    registered = false;
}

void HandBehaviourIT::Update(double dt)
{
    if (!entity || !gameController || DialogueSystem::Instance().isOpen)
        return;
    ModelRenderer* model = entity->GetComponent<ModelRenderer>();
    if (gameController->uiState != "IngredientsTableCamera")
    {
        // Repeated on every update outside the view, so the next visit begins at startPosition and
        // not where the stick left the hand.
        if (transform)
            transform->trans_ = startPosition;
        if (model)
            model->m_active = false;
        return;
    }
    if (entity->name != "IngredientsRH")
        return;
    if (model && !model->m_active)
        model->m_active = true;
    UpdateHand(static_cast<float>(dt));
}

void HandBehaviourIT::UpdateHand(float)
{
    if (!transform)
        return;
    const float sx = pad->analog[PadAnalog::RX];
    const float sy = pad->analog[PadAnalog::RY];
    if (sx == 0.0f && sy == 0.0f)
    {
        if (rigidBody)
            rigidBody->velocity = Vec3(0.0f, 0.0f, 0.0f);
    }
    else
    {
        // The stick sets a speed, not a position: RX at 0.5 with handSpeed 400 gives x = -200, and
        // the rigid body does the moving.
        Vec3 velocity(-handSpeed * sx, 0.0f, handSpeed * sy);
        PlayerSupport::KeepWithin(transform->trans_.x, velocity.x, -75.0f, 76.0f);
        PlayerSupport::KeepWithin(transform->trans_.z, velocity.z, -27.0f, 94.5f);
        if (rigidBody)
            rigidBody->velocity = velocity;
    }

    // At 0.15 or below the trigger counts as released, which lifts the hand and arms the next
    // take.
    if (pad->analog[PadAnalog::RT] <= 0.15f)
    {
        transform->trans_.y = startPosition.y;
        takeArmed = true;
        return;
    }
    transform->trans_.y = 98.0f;
    if (!takeArmed)
        return;
    // Disarmed before the food is looked up, so a pull over nothing is spent too. A trigger held
    // at 0.5 tries once and must fall to 0.15 or lower before the next try.
    takeArmed = false;
    Entity* food = targetFood.Get<Entity>();
    if (!food)
        return;
    const InteriorInventory* inventory = ScriptOf<InteriorInventory>(gameController->player);
    // Needs both a running cooking timer and a free place. With the timer stopped and room left,
    // the pull does nothing.
    if (gameController->cookingTimerRunning && PlayerSupport::HasRoom(inventory))
        TakeItem(food);
    else if (inventory && !PlayerSupport::HasRoom(inventory))
        HW_LOG("Player Inventory full");
}

void HandBehaviourIT::OnHandEnter(const CEvent& event)
{
    Entity* other = event.other.Get<Entity>();
    if (Ignored(other))
        return;
    if (Entity* target = targetFood.Get<Entity>(); target && touchingFood)
        if (ModelRenderer* m = target->GetComponent<ModelRenderer>())
        {
            // The former target is made opaque and untinted before targetFood moves on to another
            // food.
            m->m_alpha = 1.0f;
            m->m_tintFactor = 0.0f;
            m->m_tintColor = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
        }
    if (ScriptOf<FoodBehaviour>(other))
        targetFood = other->GetHandle();
}

void HandBehaviourIT::OnHandStay(const CEvent& event)
{
    Entity* other = event.other.Get<Entity>();
    if (Ignored(other))
        return;
    // Each Stay event that is not ignored overwrites this, so the last one decides what the enter
    // and exit callbacks read.
    touchingFood = ScriptOf<FoodBehaviour>(other) != nullptr;
}

void HandBehaviourIT::OnHandExit(const CEvent& event)
{
    Entity* other = event.other.Get<Entity>();
    if (other && ScriptOf<FoodBehaviour>(other) && !touchingFood)
        targetFood = Handle{};
}

void HandBehaviourIT::TakeItem(Entity* food)
{
    HW_LOG("Take Item");
    PlayerSupport::TakeTableFood(food);
    // Dropped so that the next pull cannot take the same food again.
    targetFood = Handle{};
}
