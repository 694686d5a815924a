/*
 * Registers equipment as a shown string under the name it is saved by; start and stop do nothing
 * with it.
 */
#include "Engine/Scripts/StoveToggleEquipment.h"

HW_REGISTER_VARIABLES(StoveToggleEquipment, HW_VARIABLE(equipment, TypeCode::String, VariableFlags::Shown))

StoveToggleEquipment::StoveToggleEquipment(ScriptComponent* owner) : Script(owner)
{}

StoveToggleEquipment::~StoveToggleEquipment() = default;

void StoveToggleEquipment::Start()
{}

void StoveToggleEquipment::Stop()
{}
