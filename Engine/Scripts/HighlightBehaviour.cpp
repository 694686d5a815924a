#include "Engine/Scripts/HighlightBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (HighlightBehaviour::RegisterVariables(VariableList{}), true);
}

HighlightBehaviour::HighlightBehaviour(ScriptComponent* owner) : Script(owner)
{}

HighlightBehaviour::~HighlightBehaviour() = default;

void HighlightBehaviour::Start()
{}

void HighlightBehaviour::Stop()
{}
