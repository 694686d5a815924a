/*
 * Registers an empty variable table for a script whose Start and Stop do nothing.
 */
#include "Engine/Scripts/CreditsScreenBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
// The comma expression runs the registration during static initialisation and then yields true.
const bool variablesRegistered = (CreditsScreenBehaviour::RegisterVariables(VariableList{}), true);
}

CreditsScreenBehaviour::CreditsScreenBehaviour(ScriptComponent* owner) : Script(owner)
{}

CreditsScreenBehaviour::~CreditsScreenBehaviour() = default;

void CreditsScreenBehaviour::Start()
{}

void CreditsScreenBehaviour::Stop()
{}
