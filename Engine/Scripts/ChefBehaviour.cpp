#include "Engine/Scripts/ChefBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (ChefBehaviour::RegisterVariables(VariableList{}), true);
}

ChefBehaviour::ChefBehaviour(ScriptComponent* owner) : Script(owner)
{}

ChefBehaviour::~ChefBehaviour() = default;

void ChefBehaviour::Start()
{}

void ChefBehaviour::Stop()
{}
