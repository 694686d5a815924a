#include "Engine/Scripts/AlphaWhenHandsHover.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (AlphaWhenHandsHover::RegisterVariables(VariableList{}), true);
}

AlphaWhenHandsHover::AlphaWhenHandsHover(ScriptComponent* owner) : Script(owner)
{}

AlphaWhenHandsHover::~AlphaWhenHandsHover() = default;

void AlphaWhenHandsHover::Start()
{}

void AlphaWhenHandsHover::Stop()
{}
