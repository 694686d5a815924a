/*
 * Puts four float settings into the reflected table and leaves Start and Stop empty.
 */
#include "Engine/Scripts/PhoneBehaviour.h"

// These entries carry Shown without Marked, and their type code must match the float fields.
HW_REGISTER_VARIABLES(PhoneBehaviour, HW_VARIABLE(Speed, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(FadeSpeed, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(MsgDelay, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(uimovespeed, TypeCode::Float, VariableFlags::Shown))

PhoneBehaviour::PhoneBehaviour(ScriptComponent* owner) : Script(owner)
{}

PhoneBehaviour::~PhoneBehaviour() = default;

void PhoneBehaviour::Start()
{}

void PhoneBehaviour::Stop()
{}
