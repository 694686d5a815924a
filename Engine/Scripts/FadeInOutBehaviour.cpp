/*
 * Registers a bool and a float as Shown variables of the script; the lifecycle methods are empty,
 * so nothing here acts on them.
 */
#include "Engine/Scripts/FadeInOutBehaviour.h"

HW_REGISTER_VARIABLES(FadeInOutBehaviour, HW_VARIABLE(blackWhenLevelStart, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(fadeSpeed, TypeCode::Float, VariableFlags::Shown))

FadeInOutBehaviour::FadeInOutBehaviour(ScriptComponent* owner) : Script(owner)
{}

FadeInOutBehaviour::~FadeInOutBehaviour() = default;

void FadeInOutBehaviour::Start()
{}

void FadeInOutBehaviour::Stop()
{}
