#include "Engine/Scripts/CountDownBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (CountDownBehaviour::RegisterVariables(VariableList{}), true);
}

CountDownBehaviour::CountDownBehaviour(ScriptComponent* owner) : Script(owner)
{}

CountDownBehaviour::~CountDownBehaviour() = default;

void CountDownBehaviour::Start()
{}

void CountDownBehaviour::Stop()
{}
