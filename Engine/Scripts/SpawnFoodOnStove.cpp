/*
 * Registers plateTag as a shown string, keyed by its member name; start and stop have empty
 * bodies.
 */
#include "Engine/Scripts/SpawnFoodOnStove.h"

HW_REGISTER_VARIABLES(SpawnFoodOnStove, HW_VARIABLE(plateTag, TypeCode::String, VariableFlags::Shown))

SpawnFoodOnStove::SpawnFoodOnStove(ScriptComponent* owner) : Script(owner)
{}

SpawnFoodOnStove::~SpawnFoodOnStove() = default;

void SpawnFoodOnStove::Start()
{}

void SpawnFoodOnStove::Stop()
{}
