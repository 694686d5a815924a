#include "Engine/Scripts/VelmiraBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (VelmiraBehaviour::RegisterVariables(VariableList{}), true);
}

VelmiraBehaviour::VelmiraBehaviour(ScriptComponent* owner) : Script(owner)
{}

VelmiraBehaviour::~VelmiraBehaviour() = default;

void VelmiraBehaviour::Start()
{}

void VelmiraBehaviour::Stop()
{}
