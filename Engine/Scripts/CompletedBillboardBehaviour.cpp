/*
 * Registers a lifetime and two bool switches as shown variables, none of them marked. This code
 * only stores them: Start and Stop are empty and act on none.
 */
#include "Engine/Scripts/CompletedBillboardBehaviour.h"

HW_REGISTER_VARIABLES(CompletedBillboardBehaviour, HW_VARIABLE(lifeTime, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(floatUp, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(reduceAlphaOverTime, TypeCode::Bool, VariableFlags::Shown))

CompletedBillboardBehaviour::CompletedBillboardBehaviour(ScriptComponent* owner) : Script(owner)
{}

CompletedBillboardBehaviour::~CompletedBillboardBehaviour() = default;

void CompletedBillboardBehaviour::Start()
{}

void CompletedBillboardBehaviour::Stop()
{}
