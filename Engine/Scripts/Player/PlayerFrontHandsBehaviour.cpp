/*
 * Lets the player take food off the ingredients table by touching a spot and pressing A. Start
 * hooks the entity's collider; the Stay callback then makes the touched spot's food the target,
 * dims it and shows its prompt. Update reads the pad and passes the target to TakeItem, while Exit
 * undoes the highlight. Stay sets targetItem and targetSpot together, and the other steps work
 * from that pair. Start fills gameController before it registers the callbacks, because they use
 * it without a null check.
 */
#include "Engine/Scripts/Player/PlayerFrontHandsBehaviour.h"

#include <algorithm>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "Engine/Scripts/Player/PlayerSupport.h"
#include "Engine/Scripts/Kitchen/SpawnPointBehaviour.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

// No reflected variables: the table is registered empty.
namespace
{
// The comma expression runs the registration during static initialisation; the bool exists only to
// give it a place to run.
const bool variablesRegistered = (PlayerFrontHandsBehaviour::RegisterVariables(VariableList{}), true);

// The spawn point of a food spot of the ingredients table, or null.
SpawnPointBehaviour* TableSpot(Entity* e)
{
    if (!e)
        return nullptr;
    SpawnPointBehaviour* spot = ScriptOf<SpawnPointBehaviour>(e);
    const HierarchyComponent* h = e->GetComponent<HierarchyComponent>();
    const Entity* parent = h ? h->GetParent() : nullptr;
    // The script alone is not enough: a spawn point under a parent with any other name is ignored,
    // as is one with no parent.
    return spot && parent && parent->name == "IngredientsTable" ? spot : nullptr;
}

// The prompt is the billboard on the spot's first child, so the order of the children matters.
void SetPrompt(Entity* spot, bool shown)
{
    if (BillboardComponent* b = ComponentOf<BillboardComponent>(ChildAt(spot, 0)))
        b->m_active = shown;
}

void SetAlpha(Entity* food, float alpha)
{
    if (ModelRenderer* m = ComponentOf<ModelRenderer>(food))
        m->m_alpha = alpha;
}
} // namespace

PlayerFrontHandsBehaviour::PlayerFrontHandsBehaviour(ScriptComponent* owner) : Script(owner)
{}

PlayerFrontHandsBehaviour::~PlayerFrontHandsBehaviour() = default;

void PlayerFrontHandsBehaviour::Start()
{
    entity = owner ? owner->owner : nullptr;
    gameController = &GameController::Instance();
    pad = &InputManager::Instance().gamepad;
    ColliderComponent* collider = ComponentOf<ColliderComponent>(entity);
    // The flag keeps a repeated Start from adding the callbacks twice; Stop clears it so that a
    // later Start can add them again.
    if (!collider || registered)
        return;
    collider->AddCallback(ColliderComponent::Enter, &PlayerFrontHandsBehaviour::OnCollisionEnter, this);
    collider->AddCallback(ColliderComponent::Stay, &PlayerFrontHandsBehaviour::OnCollisionStay, this);
    collider->AddCallback(ColliderComponent::Exit, &PlayerFrontHandsBehaviour::OnCollisionExit, this);
    registered = true;
}

void PlayerFrontHandsBehaviour::Stop()
{
    ColliderComponent* collider = ComponentOf<ColliderComponent>(entity);
    if (!collider || !registered)
        return;
    collider->RemoveCallback(ColliderComponent::Enter, &PlayerFrontHandsBehaviour::OnCollisionEnter, this);
    collider->RemoveCallback(ColliderComponent::Stay, &PlayerFrontHandsBehaviour::OnCollisionStay, this);
    collider->RemoveCallback(ColliderComponent::Exit, &PlayerFrontHandsBehaviour::OnCollisionExit, this);
    registered = false;
}

void PlayerFrontHandsBehaviour::Update(double)
{
    if (!gameController)
        return;
    GameController& game = *gameController;
    Entity* target = targetItem.Get<Entity>();
    // Start sets pad together with gameController, so the check above covers both. With a full
    // inventory the press is ignored and the target stays.
    if (game.playEnabled && game.cookingActive && PlayerSupport::Pressed(*pad, PadButton::A) && target &&
        PlayerSupport::HasRoom(ScriptOf<InteriorInventory>(game.player)))
        TakeItem(target);
    // A target kept past the end of cooking could be taken by a press in the next session.
    if (!game.cookingActive && !targetItem.IsNull())
        targetItem = Handle{};
}

void PlayerFrontHandsBehaviour::OnCollisionEnter(const CEvent&)
{}

void PlayerFrontHandsBehaviour::OnCollisionStay(const CEvent& event)
{
    Entity* spotEntity = event.other.Get<Entity>();
    SpawnPointBehaviour* spot = TableSpot(spotEntity);
    if (!spot)
        return;
    GameController& game = *gameController;
    // Until the timer runs, this returns before a target is chosen, so touching a spot highlights
    // nothing.
    if (!game.cookingTimerRunning)
    {
        // Logged once per contact, not every frame of it.
        if (!countdownLogged)
            HW_LOG("In Countdown");
        countdownLogged = true;
        return;
    }
    Entity* food = spot->placedFood.Get<Entity>();
    if (!PlayerSupport::HasRoom(ScriptOf<InteriorInventory>(game.player)) || spot->isEmpty || !food)
        return;
    // Stay repeats during a contact, so the previous food is often the same one: it goes to 1.0
    // here and back to 0.4 below. Dimming before restoring would leave it at 1.0. With two spots
    // touched, the last one reported becomes the target.
    if (Entity* previous = targetItem.Get<Entity>())
    {
        SetAlpha(previous, 1.0f);
        SetPrompt(targetSpot.Get<Entity>(), false);
    }
    targetItem = food->GetHandle();
    targetSpot = spotEntity->GetHandle();
    SetAlpha(food, 0.4f);
    SetPrompt(spotEntity, true);
}

void PlayerFrontHandsBehaviour::OnCollisionExit(const CEvent& event)
{
    Entity* other = event.other.Get<Entity>();
    if (!other)
        return;
    countdownLogged = false;
    // After TakeItem the target is already null, so leaving that spot skips this block.
    if (SpawnPointBehaviour* spot = TableSpot(other); spot && !spot->isEmpty && !targetItem.IsNull())
    {
        SetAlpha(targetItem.Get<Entity>(), 1.0f);
        SetPrompt(other, false);
        ForgetTarget();
    }
    static const std::int32_t tableTag = TagRegistry::Instance().GetTagIndex("IngredientsTable");
    // This handles leaving the table itself rather than one spot: the prompts of all its children
    // are hidden at once.
    if (gameController->uiState == "PlayerCamera" && other->tags.count(tableTag))
        for (const Handle& child : ChildrenOf(other))
            SetPrompt(child.Get<Entity>(), false);
}

void PlayerFrontHandsBehaviour::ForgetTarget()
{
    targetItem = Handle{};
    targetSpot = Handle{};
}

void PlayerFrontHandsBehaviour::TakeItem(Entity* food)
{
    HW_LOG("Take Item");
    // The prompt must be hidden first, since ForgetTarget clears the handle that leads to it.
    SetPrompt(targetSpot.Get<Entity>(), false);
    PlayerSupport::TakeTableFood(food);
    ForgetTarget();
}
