#include "Game/GameController.h"

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Input/InputManager.h"
#include "Game/GameControllerDetail.h"
#include "Game/NPCManager.h"

GameController& GameController::Instance()
{
    static GameController instance;
    return instance;
}

GameController::GameController() = default;

GameController::~GameController() = default;

void GameController::Update()
{
    static const int foodDone = AudioManager::Instance().GetSoundIndex("Audio_FoodDone.wav");
    const auto& buttons = InputManager::Instance().gamepad.buttons;

    // Developer key: every raw food at every rating, everything unlocked.
    if (buttons[PadButton::LD] != ButtonState::Up && buttons[PadButton::RD] == ButtonState::Pressed)
    {
        GrantDebugStock();
        GameDetail::PlayOnce(foodDone, 0.6f);
    }

    // Developer key: the town's next restoration stage.
    if (buttons[PadButton::Back] == ButtonState::Pressed && townLevel < 5 && pendingTownLevel < 5)
    {
        ++townLevel;
        ++pendingTownLevel;
        ShowRestorationPlan();
        stageNewsPending = true;
        if (Progression < 15)
            Progression = 15;
        switch (pendingTownLevel)
        {
        case 2:
            Progression = 15;
            UnlockRecipe("SweetSourMincedChicken");
            break;
        case 3:
            Progression = 16;
            UnlockRecipe("PimbrelDelight");
            UnlockRecipe("GingerFish");
            UnlockRecipe("SweetSourFish");
            UnlockSkewers();
            maxHearts = 4.0f;
            break;
        case 4:
            Progression = 17;
            maxHearts = 5.0f;
            break;
        case 5:
            Progression = 18;
            break;
        }
        GameDetail::PlayOnce(foodDone, 0.6f);
    }

    // The restaurant sells while the player is away from the counter.
    static NPCManager& npcs = NPCManager::Instance();
    static FrameClock& clock = FrameClock::Instance();
    npcs.UpdateSales(static_cast<float>(clock.m_scaledDt), false);
}

namespace
{
// Created during static initialisation; the constructor only sets values.
GameController& earlyController = GameController::Instance();
} // namespace
