/*
 * Turns a collider into a door by chaining two events: the player's front entity entering requests
 * a fade, and the fade's transition event performs the level change. Start subscribes to the
 * collider, OnEnter checks who came and where the door leads, and OnTransition loads the level.
 * Stop drops both subscriptions, whichever stage the door has reached.
 */
#include "Engine/Scripts/World/LevelChangeTrigger.h"

#include <algorithm>

#include "Engine/Core/Application.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Scripts/Menus/FadeInOutBehaviour.h"
#include "Engine/Scripts/Menus/MenuControls.h"
#include "Game/GameController.h"

HW_REGISTER_VARIABLES(LevelChangeTrigger,
                      HW_VARIABLE(LevelToChange, TypeCode::String, VariableFlags::Marked | VariableFlags::Shown))

LevelChangeTrigger::LevelChangeTrigger(ScriptComponent* owner) : Script(owner)
{}

LevelChangeTrigger::~LevelChangeTrigger() = default;

void LevelChangeTrigger::Start()
{
    Entity* entity = MenuControls::OwnEntity(*this);
    if (!entity)
        return;
    if (entity->scene)
        playerFront = entity->scene->FindEntityByName("PlayerFront");
    if (ColliderComponent* collider = entity->GetComponent<ColliderComponent>())
        collider->AddCallback(ColliderComponent::Enter, &LevelChangeTrigger::OnEnter, this);
}

void LevelChangeTrigger::Stop()
{
    Entity* entity = MenuControls::OwnEntity(*this);
    if (ColliderComponent* collider = entity ? entity->GetComponent<ColliderComponent>() : nullptr)
        collider->RemoveCallback(ColliderComponent::Enter, &LevelChangeTrigger::OnEnter, this);
    // A door left while its fade runs must not stay subscribed once deleted.
    EventHandler<TransitionEvent>::Instance().Unsubscribe(&LevelChangeTrigger::OnTransition, this);
}

void LevelChangeTrigger::OnEnter(const CEvent& event)
{
    // A null handle is refused before the comparison, so a missing PlayerFront cannot match an
    // empty contact. The last test wants the entity still alive.
    if (event.other.IsNull() || event.other != playerFront || !event.other.Get<Entity>())
        return;
    // The target is checked before the fade is requested, so a door with an empty or unlisted
    // level name does nothing and the screen stays as it is.
    const std::vector<std::string>& levels = Application::Instance().m_levelNames;
    if (LevelToChange.empty() || std::find(levels.begin(), levels.end(), LevelToChange) == levels.end())
        return;
    // A busy fade refuses the door: nothing is left waiting, and walking in
    // again once the fade is over opens it.
    FadeInOutBehaviour::RequestTransition(0.5f, &LevelChangeTrigger::OnTransition, this);
}

void LevelChangeTrigger::OnTransition(const TransitionEvent&)
{
    // Unsubscribing makes the request good for one transition: without it, a later fade begun
    // elsewhere would load this door's level too.
    EventHandler<TransitionEvent>::Instance().Unsubscribe(&LevelChangeTrigger::OnTransition, this);
    GameController::Instance().ChangeLevel(LevelToChange);
}
