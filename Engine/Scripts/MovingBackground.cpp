#include "Engine/Scripts/MovingBackground.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (MovingBackground::RegisterVariables(VariableList{}), true);
}

MovingBackground::MovingBackground(ScriptComponent* owner) : Script(owner)
{}

MovingBackground::~MovingBackground() = default;

void MovingBackground::Start()
{}

void MovingBackground::Stop()
{}
