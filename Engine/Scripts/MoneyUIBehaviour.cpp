#include "Engine/Scripts/MoneyUIBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (MoneyUIBehaviour::RegisterVariables(VariableList{}), true);
}

MoneyUIBehaviour::MoneyUIBehaviour(ScriptComponent* owner) : Script(owner)
{}

MoneyUIBehaviour::~MoneyUIBehaviour() = default;

void MoneyUIBehaviour::Start()
{}

void MoneyUIBehaviour::Stop()
{}
