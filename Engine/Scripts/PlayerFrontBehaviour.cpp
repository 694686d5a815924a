/*
 * Saves and restores a handle to the player; Start and Stop do nothing.
 */
#include "Engine/Scripts/PlayerFrontBehaviour.h"

#include "Engine/Scripting/ScriptReferences.h"

// No reflected variables: the table is registered empty.
namespace
{
// The comma expression turns the registering call into an initializer, so it runs at static
// initialization, before any instance has to be loaded.
const bool variablesRegistered = (PlayerFrontBehaviour::RegisterVariables(VariableList{}), true);
}

PlayerFrontBehaviour::PlayerFrontBehaviour(ScriptComponent* owner) : Script(owner)
{}

PlayerFrontBehaviour::~PlayerFrontBehaviour()
{
    ScriptReferences::Forget(player);
}

void PlayerFrontBehaviour::Serialize(XMLHandle& element)
{
    SerializeVariables(element);
    ScriptReferences::Write(element, "player", player);
}

void PlayerFrontBehaviour::Deserialize(XMLHandle& element)
{
    DeserializeVariables(element);
    ScriptReferences::Read(element, "player", player);
}

void PlayerFrontBehaviour::Start()
{}

void PlayerFrontBehaviour::Stop()
{}
