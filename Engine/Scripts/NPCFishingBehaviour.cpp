#include "Engine/Scripts/NPCFishingBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (NPCFishingBehaviour::RegisterVariables(VariableList{}), true);
}

NPCFishingBehaviour::NPCFishingBehaviour(ScriptComponent* owner) : Script(owner)
{}

NPCFishingBehaviour::~NPCFishingBehaviour() = default;

void NPCFishingBehaviour::Start()
{}

void NPCFishingBehaviour::Stop()
{}
