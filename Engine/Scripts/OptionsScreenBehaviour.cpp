/*
 * Registers the script before main runs, as a side effect of initialising a constant; starting and
 * stopping it have no effect.
 */
#include "Engine/Scripts/OptionsScreenBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (OptionsScreenBehaviour::RegisterVariables(VariableList{}), true);
}

OptionsScreenBehaviour::OptionsScreenBehaviour(ScriptComponent* owner) : Script(owner)
{}

OptionsScreenBehaviour::~OptionsScreenBehaviour() = default;

void OptionsScreenBehaviour::Start()
{}

void OptionsScreenBehaviour::Stop()
{}
