#include "Engine/Scripts/DaylightBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (DaylightBehaviour::RegisterVariables(VariableList{}), true);
}

DaylightBehaviour::DaylightBehaviour(ScriptComponent* owner) : Script(owner)
{}

DaylightBehaviour::~DaylightBehaviour() = default;

void DaylightBehaviour::Start()
{}

void DaylightBehaviour::Stop()
{}
