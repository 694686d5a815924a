#include "Engine/Scripts/CTHandBBBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (CTHandBBBehaviour::RegisterVariables(VariableList{}), true);
}

CTHandBBBehaviour::CTHandBBBehaviour(ScriptComponent* owner) : Script(owner)
{}

CTHandBBBehaviour::~CTHandBBBehaviour() = default;

void CTHandBBBehaviour::Start()
{}

void CTHandBBBehaviour::Stop()
{}
