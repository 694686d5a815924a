#include "Game/GameController.h"

GameController& GameController::Instance()
{
    static GameController instance;
    return instance;
}

GameController::GameController() = default;

GameController::~GameController() = default;

// The developer keys and the passive sales are not written yet.
void GameController::Update() {}

namespace
{
    // Created during static initialisation; the constructor only sets values.
    GameController& earlyController = GameController::Instance();
}
