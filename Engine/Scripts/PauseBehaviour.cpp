#include "Engine/Scripts/PauseBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
    const bool variablesRegistered = (PauseBehaviour::RegisterVariables(VariableList{}), true);
}

PauseBehaviour::PauseBehaviour(ScriptComponent* owner) : Script(owner) {}

PauseBehaviour::~PauseBehaviour() = default;

void PauseBehaviour::Start() {}

void PauseBehaviour::Stop() {}

// The pause menu's navigation is not written yet; paused frames call this.
void PauseBehaviour::UpdatePaused() {}
