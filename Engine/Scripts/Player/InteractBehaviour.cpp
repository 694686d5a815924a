/*
 * Announces a shop when the player's front enters its collider and again when it leaves. Start
 * adds the two callbacks and Stop removes them. OnEnter sets playerInside, shows the prompt and
 * dispatches an InteractEvent with true; OnExit needs that flag, so an entry that was refused
 * sends no closing event.
 */
#include "Engine/Scripts/Player/InteractBehaviour.h"

#include "Engine/Core/EventHandler.h"
#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

HW_REGISTER_VARIABLES(InteractBehaviour,
                      HW_VARIABLE(ShopType, TypeCode::Int, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(TextureName, TypeCode::String, VariableFlags::Marked | VariableFlags::Shown))

namespace
{
ColliderComponent* ColliderOf(ScriptComponent* owner)
{
    return owner && owner->owner ? owner->owner->GetComponent<ColliderComponent>() : nullptr;
}

bool IsPlayerFront(const CEvent& event)
{
    const Entity* other = event.other.Get<Entity>();
    return other && other->name == "PlayerFront";
}

// The sprite is looked up by tag on each call, and the result is null when there is no such entity
// or it has no UIRenderer. The events are still sent in that case.
UIRenderer* Feedback()
{
    static const GameDetail::Tag feedback("ShopFeedback");
    return GameDetail::ComponentOf<UIRenderer>(feedback.First());
}
} // namespace

InteractBehaviour::InteractBehaviour(ScriptComponent* owner) : Script(owner)
{}

InteractBehaviour::~InteractBehaviour() = default;

void InteractBehaviour::Start()
{
    ColliderComponent* collider = ColliderOf(owner);
    if (!collider || registered)
        return;
    collider->AddCallback(ColliderComponent::Enter, &InteractBehaviour::OnEnter, this);
    collider->AddCallback(ColliderComponent::Exit, &InteractBehaviour::OnExit, this);
    registered = true;
}

void InteractBehaviour::Stop()
{
    ColliderComponent* collider = ColliderOf(owner);
    if (!collider || !registered)
        return;
    collider->RemoveCallback(ColliderComponent::Enter, &InteractBehaviour::OnEnter, this);
    collider->RemoveCallback(ColliderComponent::Exit, &InteractBehaviour::OnExit, this);
    registered = false;
}

void InteractBehaviour::OnEnter(const CEvent& event)
{
    const GameController& game = GameController::Instance();
    // On day 1 the shop stays shut until Progression reaches 12. No Stay callback is added, so
    // this is tested only at the moment of entry.
    if ((game.DaysPassed == 1 && game.Progression < 12) || playerInside || !IsPlayerFront(event))
        return;
    playerInside = true;
    if (UIRenderer* prompt = Feedback())
    {
        // Set on every entry because the prompt sprite is found by a shared tag and may still
        // carry another picture.
        prompt->SetTexture(TextureName);
        prompt->m_active = true;
    }
    // The event carries the shop as one byte, so ShopType has to lie within 0 to 255 to arrive
    // unchanged.
    EventHandler<InteractEvent>::Instance().Dispatch<std::uint8_t, bool>(static_cast<std::uint8_t>(ShopType), true);
}

void InteractBehaviour::OnExit(const CEvent& event)
{
    if (!playerInside || !IsPlayerFront(event))
        return;
    // Cleared before the event goes out, which lets the next entry announce the shop again.
    playerInside = false;
    if (UIRenderer* prompt = Feedback())
        prompt->m_active = false;
    EventHandler<InteractEvent>::Instance().Dispatch<std::uint8_t, bool>(static_cast<std::uint8_t>(ShopType), false);
}
