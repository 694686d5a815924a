/*
 * Registers one shown string, equipmentToChange, for a script with empty Start and Stop.
 */
#include "Engine/Scripts/ChangeEquipments.h"

HW_REGISTER_VARIABLES(ChangeEquipments, HW_VARIABLE(equipmentToChange, TypeCode::String, VariableFlags::Shown))

ChangeEquipments::ChangeEquipments(ScriptComponent* owner) : Script(owner)
{}

ChangeEquipments::~ChangeEquipments() = default;

void ChangeEquipments::Start()
{}

void ChangeEquipments::Stop()
{}
