/*
 * Keeps track of the food lying on a spot through three collider callbacks. Touching sets
 * placedFood and isEmpty together, leaving resets both, and Update adds a check for spots on the
 * chopping table. Start and Stop must register and remove the same callbacks.
 */
#include "Engine/Scripts/Kitchen/SpawnPointBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

HW_REGISTER_VARIABLES(SpawnPointBehaviour, HW_VARIABLE(isEmpty, TypeCode::Bool, VariableFlags::Shown))

SpawnPointBehaviour::SpawnPointBehaviour(ScriptComponent* owner) : Script(owner)
{}

SpawnPointBehaviour::~SpawnPointBehaviour() = default;

void SpawnPointBehaviour::Start()
{
    Entity* self = owner->owner;
    // isEmpty is a reflected variable and may come in with a saved value, so the pair is reset
    // together.
    isEmpty = true;
    placedFood = Handle{};
    const HierarchyComponent* h = self->GetComponent<HierarchyComponent>();
    const Entity* parent = h ? h->GetParent() : nullptr;
    onChoppingTable = parent && parent->name == "ChoppingTable";
    if (ColliderComponent* collider = self->GetComponent<ColliderComponent>())
    {
        collider->AddCallback(ColliderComponent::Enter, &SpawnPointBehaviour::OnFoodTouch, this);
        // Stay matters when two pieces touch the spot: if one leaves, the spot is emptied, and the
        // other's next stay event fills it again.
        collider->AddCallback(ColliderComponent::Stay, &SpawnPointBehaviour::OnFoodTouch, this);
        collider->AddCallback(ColliderComponent::Exit, &SpawnPointBehaviour::OnFoodLeave, this);
    }
}

void SpawnPointBehaviour::Stop()
{
    if (ColliderComponent* collider = owner->owner->GetComponent<ColliderComponent>())
    {
        collider->RemoveCallback(ColliderComponent::Enter, &SpawnPointBehaviour::OnFoodTouch, this);
        collider->RemoveCallback(ColliderComponent::Stay, &SpawnPointBehaviour::OnFoodTouch, this);
        collider->RemoveCallback(ColliderComponent::Exit, &SpawnPointBehaviour::OnFoodLeave, this);
    }
}

void SpawnPointBehaviour::Update(double)
{
    if (!onChoppingTable)
        return;
    // True for an empty handle as well as for an entity that no longer has a FoodBehaviour, so the
    // reset may run on a spot that is already empty.
    if (!ScriptOf<FoodBehaviour>(EntityOf(placedFood)))
    {
        isEmpty = true;
        placedFood = Handle{};
    }
}

void SpawnPointBehaviour::OnFoodTouch(const CEvent& event)
{
    // Colliders without a FoodBehaviour, such as the furniture's, must not occupy the spot.
    if (!ScriptOf<FoodBehaviour>(EntityOf(event.other)))
        return;
    placedFood = event.other;
    isEmpty = false;
}

void SpawnPointBehaviour::OnFoodLeave(const CEvent& event)
{
    if (!ScriptOf<FoodBehaviour>(EntityOf(event.other)))
        return;
    placedFood = Handle{};
    isEmpty = true;
}
