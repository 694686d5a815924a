#include "Engine/Scripts/NPCChefBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (NPCChefBehaviour::RegisterVariables(VariableList{}), true);
}

NPCChefBehaviour::NPCChefBehaviour(ScriptComponent* owner) : Script(owner)
{}

NPCChefBehaviour::~NPCChefBehaviour() = default;

void NPCChefBehaviour::Start()
{}

void NPCChefBehaviour::Stop()
{}
