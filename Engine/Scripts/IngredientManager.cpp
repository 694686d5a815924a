#include "Engine/Scripts/IngredientManager.h"

// No reflected variables: the table is registered empty.
namespace
{
    const bool variablesRegistered = (IngredientManager::RegisterVariables(VariableList{}), true);
}

IngredientManager::IngredientManager(ScriptComponent* owner) : Script(owner) {}

IngredientManager::~IngredientManager() = default;

void IngredientManager::Start() {}

void IngredientManager::Stop() {}
