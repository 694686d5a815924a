/*
 * Registers a script type whose Start and Stop do nothing, so entities can carry it as a component
 * without any behaviour of its own.
 */
#include "Engine/Scripts/PlayerFrontHandsBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (PlayerFrontHandsBehaviour::RegisterVariables(VariableList{}), true);
}

PlayerFrontHandsBehaviour::PlayerFrontHandsBehaviour(ScriptComponent* owner) : Script(owner)
{}

PlayerFrontHandsBehaviour::~PlayerFrontHandsBehaviour() = default;

void PlayerFrontHandsBehaviour::Start()
{}

void PlayerFrontHandsBehaviour::Stop()
{}
