#include "Engine/Scripts/ClockBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (ClockBehaviour::RegisterVariables(VariableList{}), true);
}

ClockBehaviour::ClockBehaviour(ScriptComponent* owner) : Script(owner)
{}

ClockBehaviour::~ClockBehaviour() = default;

void ClockBehaviour::Start()
{}

void ClockBehaviour::Stop()
{}

// The clock's texts are not built yet: there is no day counter to write.
void ClockBehaviour::RefreshDayCounter()
{}
