/*
 * Registers plateTag as a shown string under the name it is saved by; starting and stopping do
 * nothing.
 */
#include "Engine/Scripts/SpawnFoodOnBBQPrep.h"

HW_REGISTER_VARIABLES(SpawnFoodOnBBQPrep, HW_VARIABLE(plateTag, TypeCode::String, VariableFlags::Shown))

SpawnFoodOnBBQPrep::SpawnFoodOnBBQPrep(ScriptComponent* owner) : Script(owner)
{}

SpawnFoodOnBBQPrep::~SpawnFoodOnBBQPrep() = default;

void SpawnFoodOnBBQPrep::Start()
{}

void SpawnFoodOnBBQPrep::Stop()
{}
