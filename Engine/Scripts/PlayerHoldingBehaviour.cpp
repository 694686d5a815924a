/*
 * Registers a script type with an empty variable table; its Start and Stop do nothing, so it adds
 * no behaviour.
 */
#include "Engine/Scripts/PlayerHoldingBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (PlayerHoldingBehaviour::RegisterVariables(VariableList{}), true);
}

PlayerHoldingBehaviour::PlayerHoldingBehaviour(ScriptComponent* owner) : Script(owner)
{}

PlayerHoldingBehaviour::~PlayerHoldingBehaviour() = default;

void PlayerHoldingBehaviour::Start()
{}

void PlayerHoldingBehaviour::Stop()
{}
