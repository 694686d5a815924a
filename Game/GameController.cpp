/*
 * Drives the game controller's single instance through level changes and frames. When a level
 * stops, pointers and handles into it are released while its entities can still be inspected. Each
 * frame handles the developer keys first, so the passive sales that follow already see any stock,
 * stage or unlock they granted.
 */
#include "Game/GameController.h"

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Registration/AssetPaths.h"
#include "Game/GameControllerDetail.h"
#include "Game/NPCManager.h"

GameController& GameController::Instance()
{
    // Built by whichever call comes first, at the latest by the reference at the end of this file.
    // At exit it is destroyed after the static objects whose construction finished later.
    static GameController instance;
    return instance;
}

GameController::GameController() = default;

void GameController::ForgetLevel(const Level& stopping)
{
    // Follows entity to scene to level, so the entities must still be alive here. A null entity,
    // or one without a scene, counts as outside the level.
    const auto inLevel = [&stopping](const Entity* entity) {
        return entity && entity->scene && entity->scene->level == &stopping;
    };
    for (Entity** kept : {&player, &stoveFlame})
        if (inLevel(*kept))
            *kept = nullptr;
    for (Entity** kept : {&heldPlate, &rightHand, &leftHand, &choppingTable, &stove, &bbqTable, &ingredientsTable,
                          &recipeInfo, &cookingResult, &countDownDisplay, &choppingTableCamera})
        *kept = nullptr;
    for (BillboardComponent** kept :
         {&guideMarker, &doorMarker, &farmMarker, &meatShopMarker, &interiorDoorMarker, &playerShopMarker})
        *kept = nullptr;
    for (UIRenderer** kept :
         {&creditsRenderer, &creditsImageRenderer, &victoryImageRenderer, &victoryGlowRenderer, &finishCookingPanel})
        *kept = nullptr;
    creditsTransform = nullptr;
    victoryGlowTransform = nullptr;
    continueFont = nullptr;

    // Handles are checked on every use; those of the stopping level are
    // dropped all the same, so that nothing names an entity that is gone.
    const auto stale = [&inLevel](const Handle& handle) {
        // A handle that no longer resolves is stale too, whichever level it came from. One that
        // resolves into another level is kept.
        const Entity* entity = handle.Get<Entity>();
        return !entity || inLevel(entity);
    };
    for (Handle* kept : {&guideEntity, &playerRef, &meatShopNpcEntity})
        if (stale(*kept))
            *kept = Handle{};
    for (std::vector<Handle>* list : {&choppingFoods, &panFoods, &panPieces, &tableFoods, &bbqFoods, &menuCanvases})
        std::erase_if(*list, stale);
}

GameController::~GameController() = default;

void GameController::LoadDeveloperKeys()
{
    XMLHandle config;
    // The node is read only if the file opened. Otherwise the result is false, which also switches
    // off keys enabled by an earlier call.
    developerKeys = config.Open(ConfigFolder + "Config.xml", "Config", XMLFlags::Read) &&
                    config.node.child("Game").attribute("DeveloperKeys").as_bool(false);
}

void GameController::Update()
{
    static const int foodDone = AudioManager::Instance().GetSoundIndex("Audio_FoodDone.wav");
    const auto& buttons = InputManager::Instance().gamepad.buttons;

    // Developer key: every raw food at every rating, everything unlocked.
    if (developerKeys && buttons[PadButton::LD] != ButtonState::Up && buttons[PadButton::RD] == ButtonState::Pressed)
    {
        GrantDebugStock();
        GameDetail::PlayOnce(foodDone, 0.6f);
    }

    // Developer key: the town's next restoration stage.
    if (developerKeys && buttons[PadButton::Back] == ButtonState::Pressed && townLevel < 5 && pendingTownLevel < 5)
    {
        // Both stages advance before the switch, which then handles the stage just reached: from 1
        // and 1, one press gives 2 and runs case 2. At 5 the key does nothing.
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
            // Only the limit rises; hearts keeps its current value.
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
    // Both references are bound on the first update, not during static initialisation.
    static FrameClock& clock = FrameClock::Instance();
    npcs.UpdateSales(static_cast<float>(clock.m_scaledDt), false);
}

namespace
{
// Created during static initialisation; the constructor only sets values.
GameController& earlyController = GameController::Instance();
} // namespace
