#include "Engine/Scripts/AutoTransparent.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (AutoTransparent::RegisterVariables(VariableList{}), true);
}

AutoTransparent::AutoTransparent(ScriptComponent* owner) : Script(owner)
{}

AutoTransparent::~AutoTransparent() = default;

void AutoTransparent::Start()
{}

void AutoTransparent::Stop()
{}
