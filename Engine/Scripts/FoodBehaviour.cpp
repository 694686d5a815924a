#include "Engine/Scripts/FoodBehaviour.h"

HW_REGISTER_VARIABLES(FoodBehaviour, HW_VARIABLE(perfectCookingDuration, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(chaoTahDuration, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(giaoBonus, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(chopCount, TypeCode::Int, VariableFlags::Shown),
                      HW_VARIABLE(perfectCookedColor, TypeCode::Vector3, VariableFlags::Shown),
                      HW_VARIABLE(onBBQPit, TypeCode::Bool, VariableFlags::Shown))

FoodBehaviour::FoodBehaviour(ScriptComponent* owner) : Script(owner)
{}

FoodBehaviour::~FoodBehaviour() = default;

void FoodBehaviour::Start()
{}

void FoodBehaviour::Stop()
{}

void FoodBehaviour::StoreCutResult(int)
{
    // The food items' own part of the kitchen fills this in.
}

void FoodBehaviour::FinishCutting()
{
    // The food items' own part of the kitchen fills this in.
}
