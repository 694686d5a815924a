/*
 * Registers the script type with an empty variable table, so its recipe and key are not saved
 * through reflection.
 */
#include "Engine/Scripts/SelectRecipeIngredient.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (SelectRecipeIngredient::RegisterVariables(VariableList{}), true);
}

SelectRecipeIngredient::SelectRecipeIngredient(ScriptComponent* owner) : Script(owner)
{}

SelectRecipeIngredient::~SelectRecipeIngredient() = default;

void SelectRecipeIngredient::Start()
{}

void SelectRecipeIngredient::Stop()
{}
