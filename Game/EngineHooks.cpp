// The game's answers to the questions the engine asks by callback, installed
// during static initialisation so that every build with the game (the
// program and the tests alike) has them before anything runs.
#include "Engine/Physics/RigidBodyComponent.h"
#include "Game/GameController.h"

namespace
{
const bool engineHooksInstalled = [] {
    // The player stands still while play is disabled (menus, dialogue, cut-scenes).
    RigidBodyComponent::playerMayMove = [] { return GameController::Instance().playEnabled; };
    return true;
}();
} // namespace
