/*
 * Registers the script during static initialisation, through the comma expression that sets a
 * constant; its Start and Stop do nothing.
 */
#include "Engine/Scripts/NewGameConfirmMenuBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (NewGameConfirmMenuBehaviour::RegisterVariables(VariableList{}), true);
}

NewGameConfirmMenuBehaviour::NewGameConfirmMenuBehaviour(ScriptComponent* owner) : Script(owner)
{}

NewGameConfirmMenuBehaviour::~NewGameConfirmMenuBehaviour() = default;

void NewGameConfirmMenuBehaviour::Start()
{}

void NewGameConfirmMenuBehaviour::Stop()
{}
