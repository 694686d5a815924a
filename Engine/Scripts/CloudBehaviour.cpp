/*
 * Registers Speed as a shown float for a script whose Start and Stop are empty.
 */
#include "Engine/Scripts/CloudBehaviour.h"

HW_REGISTER_VARIABLES(CloudBehaviour, HW_VARIABLE(Speed, TypeCode::Float, VariableFlags::Shown))

CloudBehaviour::CloudBehaviour(ScriptComponent* owner) : Script(owner)
{}

CloudBehaviour::~CloudBehaviour() = default;

void CloudBehaviour::Start()
{}

void CloudBehaviour::Stop()
{}
