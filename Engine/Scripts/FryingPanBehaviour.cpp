#include "Engine/Scripts/FryingPanBehaviour.h"

HW_REGISTER_VARIABLES(FryingPanBehaviour, HW_VARIABLE(topPosition, TypeCode::Float, VariableFlags::Shown))

FryingPanBehaviour::FryingPanBehaviour(ScriptComponent* owner) : Script(owner)
{}

FryingPanBehaviour::~FryingPanBehaviour() = default;

void FryingPanBehaviour::Start()
{}

void FryingPanBehaviour::Stop()
{}

void FryingPanBehaviour::TossFood()
{
    // The pan's own part of the kitchen fills this in.
}
