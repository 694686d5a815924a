/*
 * Registers two bools with different flags: hasFont is marked as well as shown, while Selected is
 * only shown.
 */
#include "Engine/Scripts/ButtonCheck.h"

HW_REGISTER_VARIABLES(ButtonCheck, HW_VARIABLE(Selected, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(hasFont, TypeCode::Bool, VariableFlags::Marked | VariableFlags::Shown))

ButtonCheck::ButtonCheck(ScriptComponent* owner) : Script(owner)
{}

ButtonCheck::~ButtonCheck() = default;

void ButtonCheck::Start()
{}

void ButtonCheck::Stop()
{}
