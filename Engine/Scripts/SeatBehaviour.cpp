#include "Engine/Scripts/SeatBehaviour.h"

HW_REGISTER_VARIABLES(SeatBehaviour,
    HW_VARIABLE(direction, TypeCode::Vector3, VariableFlags::Marked | VariableFlags::Shown))

SeatBehaviour::SeatBehaviour(ScriptComponent* owner) : Script(owner) {}

SeatBehaviour::~SeatBehaviour() = default;

void SeatBehaviour::Start() {}

void SeatBehaviour::Stop() {}
