/*
 * Registers Speed and Delay as shown floats; the star counters, timer and handles stay out of the
 * table as run-time state.
 */
#include "Engine/Scripts/CookingRatingBehaviour.h"

HW_REGISTER_VARIABLES(CookingRatingBehaviour, HW_VARIABLE(Speed, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(Delay, TypeCode::Float, VariableFlags::Shown))

CookingRatingBehaviour::CookingRatingBehaviour(ScriptComponent* owner) : Script(owner)
{}

CookingRatingBehaviour::~CookingRatingBehaviour() = default;

void CookingRatingBehaviour::Start()
{}

void CookingRatingBehaviour::Stop()
{}
