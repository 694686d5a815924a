/*
 * Registers a lifetime and three bool switches as shown variables, none of them marked; Start and
 * Stop are empty, so nothing here acts on the values.
 */
#include "Engine/Scripts/DestroyByTime.h"

HW_REGISTER_VARIABLES(DestroyByTime, HW_VARIABLE(lifeTime, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(fadeOut, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(FloatUp, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(isUIRenderer, TypeCode::Bool, VariableFlags::Shown))

DestroyByTime::DestroyByTime(ScriptComponent* owner) : Script(owner)
{}

DestroyByTime::~DestroyByTime() = default;

void DestroyByTime::Start()
{}

void DestroyByTime::Stop()
{}
