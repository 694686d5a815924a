/*
 * Runs the callback before setting pressed, so the callback still sees the earlier value.
 */
#include "Engine/Input/ButtonComponent.h"

void ButtonComponent::Click()
{
    if (onClick && *onClick)
        (*onClick)();
    pressed = true;
}

HW_REGISTER_VARIABLES(ButtonComponent, HW_VARIABLE(ManualID, TypeCode::Int, VariableFlags::Shown));
