#include "Engine/Scripts/ShopQueueBehaviour.h"

HW_REGISTER_VARIABLES(ShopQueueBehaviour,
    HW_VARIABLE(StartPos, TypeCode::Vector3, VariableFlags::Shown),
    HW_VARIABLE(EndPos, TypeCode::Vector3, VariableFlags::Shown),
    HW_VARIABLE(Support, TypeCode::Vector3, VariableFlags::Shown),
    HW_VARIABLE(MaxCount, TypeCode::Float, VariableFlags::Shown))

ShopQueueBehaviour::ShopQueueBehaviour(ScriptComponent* owner) : Script(owner) {}

ShopQueueBehaviour::~ShopQueueBehaviour() = default;

void ShopQueueBehaviour::Start() {}

void ShopQueueBehaviour::Stop() {}
