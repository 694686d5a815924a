#include "Engine/Scripts/SpawnIngredientsOnIT.h"

HW_REGISTER_VARIABLES(SpawnIngredientsOnIT, HW_VARIABLE(recipeName, TypeCode::String, VariableFlags::Shown))

SpawnIngredientsOnIT::SpawnIngredientsOnIT(ScriptComponent* owner) : Script(owner)
{}

SpawnIngredientsOnIT::~SpawnIngredientsOnIT() = default;

void SpawnIngredientsOnIT::Start()
{}

void SpawnIngredientsOnIT::Stop()
{}

// The ingredient labels are not built yet: the button shows its picture only.
void SpawnIngredientsOnIT::FillIngredientLabels()
{}
