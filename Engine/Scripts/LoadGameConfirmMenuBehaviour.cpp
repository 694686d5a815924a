/*
 * Registers a script type with an empty variable table; its start and stop hooks do nothing.
 */
#include "Engine/Scripts/LoadGameConfirmMenuBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
// The comma operator runs the registration for its effect, then yields true.
const bool variablesRegistered = (LoadGameConfirmMenuBehaviour::RegisterVariables(VariableList{}), true);
}

LoadGameConfirmMenuBehaviour::LoadGameConfirmMenuBehaviour(ScriptComponent* owner) : Script(owner)
{}

LoadGameConfirmMenuBehaviour::~LoadGameConfirmMenuBehaviour() = default;

void LoadGameConfirmMenuBehaviour::Start()
{}

void LoadGameConfirmMenuBehaviour::Stop()
{}
