/*
 * Makes its entity known to the game as the player and saves the script's data. Plain variables go
 * through the reflected table, while the camera handle is written and read separately.
 */
#include "Engine/Scripts/PlayerController.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Scripting/ScriptReferences.h"
#include "Game/GameController.h"

HW_REGISTER_VARIABLES(PlayerController, HW_VARIABLE(playerSpeed, TypeCode::Float, VariableFlags::Shown))

PlayerController::PlayerController(ScriptComponent* owner) : Script(owner)
{}

PlayerController::~PlayerController()
{
    ScriptReferences::Forget(playerCamera);
}

void PlayerController::Serialize(XMLHandle& element)
{
    SerializeVariables(element);
    ScriptReferences::Write(element, "playerCamera", playerCamera);
}

void PlayerController::Deserialize(XMLHandle& element)
{
    DeserializeVariables(element);
    ScriptReferences::Read(element, "playerCamera", playerCamera);
}

// The newest instance wins: each creation overwrites the stored player, with null when the script
// has no owner.
void PlayerController::OnCreate(PlayerController& script)
{
    Entity* entity = script.owner ? script.owner->owner : nullptr;
    GameController::Instance().player = entity;
}

void PlayerController::Start()
{}

void PlayerController::Stop()
{}
