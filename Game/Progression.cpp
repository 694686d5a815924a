/*
 * Runs the tutorial as three switches over one step number, game.Progression. RunStep performs a
 * step's one-off actions, Update polls the goals of steps 4, 6 and 14, and CheckStep answers from
 * the same three goal tests, so the guide's marker and the dialogue gate rest on the same
 * conditions. The steps' state lives in GameController, which these functions read and change.
 * Moving the guide takes two parts: RunStep requests a fade, and the transition event then reaches
 * OnPlaceGuide, which picks her place from the step number and unsubscribes itself.
 */
#include "Game/Progression.h"

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Scripts/Menus/FadeInOutBehaviour.h"
#include "Game/GameController.h"
#include "Game/LevelSteps.h"

namespace
{
void SetMarker(BillboardComponent* marker, bool on)
{
    // A null marker is ignored, so the steps can switch markers without checking each one first.
    if (marker)
        marker->m_active = on;
}

void PlayOn(const Handle& character, const char* animation)
{
    if (Entity* entity = character.Get<Entity>())
        if (ModelRenderer* model = entity->GetComponent<ModelRenderer>())
            model->PlayAnimation(animation);
}

// Moves the guide behind a fade (GameController::OnPlaceGuide).
void PlaceGuideBehindFade(GameController& game)
{
    // Without a guide there is nothing to hide, so the step goes on without a fade.
    if (!game.guideEntity.Get<Entity>())
        return;
    FadeInOutBehaviour::TransitionOrCut(2.0f, &GameController::OnPlaceGuide, &game);
}

int Position(const std::vector<std::string>& names, const char* name)
{
    return NameList::IndexOf(names, name);
}

// Step 4: one raw chicken of rating 1.
bool HasRawChicken(const GameController& game)
{
    FIDWithRating key;
    key.FID.FoodBase = Position(FoodSystemDatabase::FoodBases(), "Chicken");
    key.FID.FoodPrep = Position(FoodSystemDatabase::FoodPreps(), "None");
    key.FID.CookingMethod = Position(FoodSystemDatabase::CookingMethods(), "None");
    key.Rating = 1;
    const auto found = game.Inventory.find(key);
    // An entry can stay in the inventory with a count of 0, as a loaded save may hold one, so
    // finding the key is not enough.
    return found != game.Inventory.end() && found->second >= 1;
}

// Step 6: an onion of any kind.
bool HasOnion(const GameController& game)
{
    const int onion = Position(FoodSystemDatabase::FoodBases(), "Onion");
    // Preparation, cooking method and rating are all left open, so no single key can be looked up
    // and the whole inventory is searched.
    for (const auto& [key, count] : game.Inventory)
        if (key.FID.FoodBase == onion && count >= 1)
            return true;
    return false;
}

// Step 14: a real dish on the player's menu.
bool HasMenuDish(const GameController& game)
{
    if (!game.playerShopMarker)
        return false;
    const int freeSlot = Position(FoodSystemDatabase::RecipeNames(), "Empty");
    // One filled slot is enough: a menu of free, free, 7 passes, while an empty list or one with
    // only free slots fails.
    for (int position : game.ShopRecipeList)
        if (position != freeSlot)
            return true;
    return false;
}
} // namespace

void Progression::RunStep()
{
    GameController& game = GameController::Instance();
    switch (game.Progression)
    {
    case 1:
    case 2:
    case 5:
    case 16:
    case 17:
    case 18:
        // The step number is not passed on: OnPlaceGuide reads it again when the event arrives.
        PlaceGuideBehindFade(game);
        break;
    case 3:
        PlayOn(game.meatShopNpcEntity, "Wave");
        SetMarker(game.meatShopMarker, true);
        break;
    case 4:
        PlayOn(game.meatShopNpcEntity, "Idle");
        SetMarker(game.meatShopMarker, false);
        game.clockRunning = false;
        game.playEnabled = false;
        break;
    case 6:
        SetMarker(game.farmMarker, true);
        break;
    case 7:
        SetMarker(game.doorMarker, true);
        break;
    case 9:
        game.playEnabled = false;
        game.clockRunning = false;
        // The recipe began without its countdown, kept for after the words on
        // the ingredients table: only the countdown gives the player back.
        if (game.cookingActive)
            game.StartCountDown();
        break;
    case 10:
    case 11:
        game.playEnabled = false;
        game.clockRunning = false;
        break;
    case 12:
        SetMarker(game.interiorDoorMarker, true);
        break;
    case 13:
        SetMarker(game.playerShopMarker, true);
        SetMarker(game.guideMarker, false);
        break;
    case 14:
        SetMarker(game.playerShopMarker, false);
        game.clockRunning = false;
        game.playEnabled = false;
        break;
    case 15:
    {
        // The first night: the day ends as if the player had gone to bed.
        static const int sound = AudioManager::Instance().GetSoundIndex("Audio_Sleep.wav");
        AudioManager::Instance().PlaySound(AudioGroup::Effects, static_cast<std::uint8_t>(sound), 0.8f, 0);
        SetMarker(game.guideMarker, false);
        // EndDay comes first, then its summary; the handler is called directly with a blank event,
        // so no transition has to fire for it.
        game.EndDay();
        game.OnShowEndDaySummary(TransitionEvent{});
        break;
    }
    case 19:
        // Set before the placement, which returns early when there is no guide: the final cutscene
        // is pending either way.
        game.cutsceneShowing = true;
        game.finalCutscenePending = true;
        PlaceGuideBehindFade(game);
        break;
    default:
        break;
    }
}

void Progression::Update()
{
    GameController& game = GameController::Instance();
    switch (game.Progression)
    {
    case 4:
        // The marker is only ever switched on here, and testing it first spares the inventory
        // lookup when there is none.
        if (game.guideMarker && HasRawChicken(game))
            SetMarker(game.guideMarker, true);
        break;
    case 6:
        if (HasOnion(game))
        {
            // Reaching the goal also ends the farm hint that RunStep lit for this step.
            SetMarker(game.guideMarker, true);
            SetMarker(game.farmMarker, false);
        }
        break;
    case 14:
        if (HasMenuDish(game))
            SetMarker(game.guideMarker, true);
        break;
    default:
        break;
    }
}

bool Progression::CheckStep()
{
    const GameController& game = GameController::Instance();
    switch (game.Progression)
    {
    case 4:
        return HasRawChicken(game);
    case 6:
        return HasOnion(game);
    case 14:
        return HasMenuDish(game);
    default:
        return true;
    }
}

void GameController::OnPlaceGuide(const TransitionEvent&)
{
    Entity* guide = guideEntity.Get<Entity>();
    Transform* transform = guide ? guide->GetComponent<Transform>() : nullptr;
    if (transform)
    {
        switch (Progression)
        {
        case 1:
        case 2:
        case 5:
        case 6:
        {
            // Where the town's start puts her at this step, so that the two agree.
            const LevelSteps::GuidePlace p = LevelSteps::TownGuidePlace(1, Progression, false);
            // Height is left alone, while the rotation is replaced whole, leaving only the yaw.
            transform->trans_.x = p.x;
            transform->trans_.z = p.z;
            transform->rot_ = Vec3{0.0f, p.yaw, 0.0f};
            guideRequested = true;
            if (guideMarker)
                guideMarker->m_active = true;
            break;
        }
        case 16:
        case 17:
        case 18:
        case 19:
            // Out of sight below the ground.
            transform->trans_ = Vec3{-1486.0f, -9000.0f, -922.4f};
            transform->rot_.y = 18.25f;
            stageNewsPending = false;
            if (guideMarker)
                guideMarker->m_active = true;
            break;
        default:
            break;
        }
    }
    // Reached on each path, even without a guide; a handler left subscribed would run again at the
    // next transition.
    EventHandler<TransitionEvent>::Instance().Unsubscribe(&GameController::OnPlaceGuide, this);
}
