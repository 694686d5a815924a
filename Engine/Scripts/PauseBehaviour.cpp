#include "Engine/Scripts/PauseBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (PauseBehaviour::RegisterVariables(VariableList{}), true);
}

PauseBehaviour::PauseBehaviour(ScriptComponent* owner) : Script(owner)
{}

PauseBehaviour::~PauseBehaviour() = default;

void PauseBehaviour::Start()
{}

void PauseBehaviour::Stop()
{}

// The menu's entries, panels and navigation come with the menu scripts; until
// then pausing and resuming work and the menu is not shown.
void PauseBehaviour::SetVisible(bool)
{}

void PauseBehaviour::UpdatePaused()
{}
