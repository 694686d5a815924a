#include "Engine/Scripts/PlateBBBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (PlateBBBehaviour::RegisterVariables(VariableList{}), true);
}

PlateBBBehaviour::PlateBBBehaviour(ScriptComponent* owner) : Script(owner)
{}

PlateBBBehaviour::~PlateBBBehaviour() = default;

void PlateBBBehaviour::Start()
{}

void PlateBBBehaviour::Stop()
{}
