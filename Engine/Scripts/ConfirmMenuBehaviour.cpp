#include "Engine/Scripts/ConfirmMenuBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (ConfirmMenuBehaviour::RegisterVariables(VariableList{}), true);
}

ConfirmMenuBehaviour::ConfirmMenuBehaviour(ScriptComponent* owner) : Script(owner)
{}

ConfirmMenuBehaviour::~ConfirmMenuBehaviour() = default;

void ConfirmMenuBehaviour::Start()
{}

void ConfirmMenuBehaviour::Stop()
{}
