/*
 * Registers the script's variable table as a side effect of initialising a constant, and defines
 * lifecycle methods that do nothing themselves.
 */
#include "Engine/Scripts/EndDaySummaryBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (EndDaySummaryBehaviour::RegisterVariables(VariableList{}), true);
}

EndDaySummaryBehaviour::EndDaySummaryBehaviour(ScriptComponent* owner) : Script(owner)
{}

EndDaySummaryBehaviour::~EndDaySummaryBehaviour() = default;

void EndDaySummaryBehaviour::Start()
{}

void EndDaySummaryBehaviour::Stop()
{}
