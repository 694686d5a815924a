/*
 * Registers foodArchetypeToSpawn as a shown string under its saved name; start and stop leave
 * everything untouched.
 */
#include "Engine/Scripts/SpawnFoodOnTable.h"

HW_REGISTER_VARIABLES(SpawnFoodOnTable, HW_VARIABLE(foodArchetypeToSpawn, TypeCode::String, VariableFlags::Shown))

SpawnFoodOnTable::SpawnFoodOnTable(ScriptComponent* owner) : Script(owner)
{}

SpawnFoodOnTable::~SpawnFoodOnTable() = default;

void SpawnFoodOnTable::Start()
{}

void SpawnFoodOnTable::Stop()
{}
