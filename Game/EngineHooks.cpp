// The game's answers to the questions the engine asks by callback, installed
// during static initialisation so that every build with the game (the
// program and the tests alike) has them before anything runs.
#include "Engine/Entity/Level.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Input/MenuManager.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/GameController.h"
#include "Game/LevelFunctions.h"

namespace
{
const bool engineHooksInstalled = [] {
    // The player stands still while play is disabled (menus, dialogue, cut-scenes).
    RigidBodyComponent::playerMayMove = [] { return GameController::Instance().playEnabled; };
    // Station cameras can be switched to once their components have registered them.
    Camera::cameraRegistered = [](const std::string& name) {
        GameController::Instance().stationCameras.push_back(name);
    };
    // Menus take no confirm while the screen fades or a dialogue is open.
    MenuManager::confirmHeld = [] { return GameController::Instance().fading || DialogueSystem::Instance().isOpen; };
    // A level takes the hooks registered under its exact name.
    Level::registeredHooks = [](const std::string& name, Level::Hooks& hooks) {
        const auto& table = LevelFunctionTable();
        const auto it = table.find(name);
        if (it == table.end())
            return;
        const LevelFunctions& f = it->second;
        hooks = {f.load, f.start, f.update, f.spare, f.stop, f.unload};
    };
    return true;
}();
} // namespace
