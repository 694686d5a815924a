/*
 * Registers isEmpty as a shown bool under its saved name; starting and stopping the script leave
 * that flag alone.
 */
#include "Engine/Scripts/SpawnPointBehaviour.h"

HW_REGISTER_VARIABLES(SpawnPointBehaviour, HW_VARIABLE(isEmpty, TypeCode::Bool, VariableFlags::Shown))

SpawnPointBehaviour::SpawnPointBehaviour(ScriptComponent* owner) : Script(owner)
{}

SpawnPointBehaviour::~SpawnPointBehaviour() = default;

void SpawnPointBehaviour::Start()
{}

void SpawnPointBehaviour::Stop()
{}
