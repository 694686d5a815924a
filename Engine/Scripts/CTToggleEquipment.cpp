/*
 * Registers one shown string, equipment, for a script whose Start and Stop do nothing.
 */
#include "Engine/Scripts/CTToggleEquipment.h"

HW_REGISTER_VARIABLES(CTToggleEquipment, HW_VARIABLE(equipment, TypeCode::String, VariableFlags::Shown))

CTToggleEquipment::CTToggleEquipment(ScriptComponent* owner) : Script(owner)
{}

CTToggleEquipment::~CTToggleEquipment() = default;

void CTToggleEquipment::Start()
{}

void CTToggleEquipment::Stop()
{}
