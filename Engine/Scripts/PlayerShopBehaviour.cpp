#include "Engine/Scripts/PlayerShopBehaviour.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (PlayerShopBehaviour::RegisterVariables(VariableList{}), true);
}

PlayerShopBehaviour::PlayerShopBehaviour(ScriptComponent* owner) : Script(owner)
{}

PlayerShopBehaviour::~PlayerShopBehaviour() = default;

void PlayerShopBehaviour::Start()
{}

void PlayerShopBehaviour::Stop()
{}
