#include "Engine/Scripts/RecipeTimerBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (RecipeTimerBehaviour::RegisterVariables(VariableList{}), true);
}

RecipeTimerBehaviour::RecipeTimerBehaviour(ScriptComponent* owner) : Script(owner)
{}

RecipeTimerBehaviour::~RecipeTimerBehaviour() = default;

void RecipeTimerBehaviour::Start()
{}

void RecipeTimerBehaviour::Stop()
{}
