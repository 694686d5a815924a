#include "Engine/Scripts/HeartBarBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (HeartBarBehaviour::RegisterVariables(VariableList{}), true);
}

HeartBarBehaviour::HeartBarBehaviour(ScriptComponent* owner) : Script(owner)
{}

HeartBarBehaviour::~HeartBarBehaviour() = default;

void HeartBarBehaviour::Start()
{}

void HeartBarBehaviour::Stop()
{}

// The heart bar's drawing is not built yet: nothing to refresh.
void HeartBarBehaviour::Refresh()
{}
