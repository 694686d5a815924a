/*
 * Sets up the script's reflection entry through a constant's initialiser and supplies a
 * constructor that only passes its owner to Script.
 */
#include "Engine/Scripts/EndDayWarningBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (EndDayWarningBehaviour::RegisterVariables(VariableList{}), true);
}

EndDayWarningBehaviour::EndDayWarningBehaviour(ScriptComponent* owner) : Script(owner)
{}

EndDayWarningBehaviour::~EndDayWarningBehaviour() = default;

void EndDayWarningBehaviour::Start()
{}

void EndDayWarningBehaviour::Stop()
{}
