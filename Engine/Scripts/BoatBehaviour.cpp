/*
 * Registers one shown float for a script whose Start and Stop are empty.
 */
#include "Engine/Scripts/BoatBehaviour.h"

HW_REGISTER_VARIABLES(BoatBehaviour, HW_VARIABLE(Speed, TypeCode::Float, VariableFlags::Shown))

BoatBehaviour::BoatBehaviour(ScriptComponent* owner) : Script(owner)
{}

BoatBehaviour::~BoatBehaviour() = default;

void BoatBehaviour::Start()
{}

void BoatBehaviour::Stop()
{}
