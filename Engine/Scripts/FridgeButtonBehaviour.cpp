#include "Engine/Scripts/FridgeButtonBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (FridgeButtonBehaviour::RegisterVariables(VariableList{}), true);
}

FridgeButtonBehaviour::FridgeButtonBehaviour(ScriptComponent* owner) : Script(owner)
{}

FridgeButtonBehaviour::~FridgeButtonBehaviour() = default;

void FridgeButtonBehaviour::Start()
{}

void FridgeButtonBehaviour::Stop()
{}
