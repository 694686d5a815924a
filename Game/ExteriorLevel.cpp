// The town level "Exterior": where a new game begins and the game ends. Its
// start hook places the guide and the player by tutorial progress and finds
// the ending's screens; its per-frame hook sounds the morning ship horn, runs
// the intro slideshow and the final cutscene, and plays the ending: victory
// image with its turning glow, scrolling credits, continue prompt.
#include <algorithm>
#include <string>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Scripts/Menus/FadeInOutBehaviour.h"
#include "Game/GameController.h"
#include "Game/LevelFunctions.h"
#include "Game/LevelSteps.h"
#include "Game/NPCManager.h"
#include "Game/ShipSequence.h"

using namespace LevelSteps;

namespace
{
// By the restaurant's north wall, facing a player who comes up the yard from
// the door: beside the player at the menu board when the follow camera looks
// south (come from the farm), far beyond him when it looks north-east (come
// out of the kitchen), so she never stands large in front of him there; seen
// past the restaurant's corner and the board from either camera as he walks
// up to her from the west; off the customers' way.
constexpr GuidePlace FrontYard{true, -1360.0f, -1220.0f, 270.0f};
} // namespace

GuidePlace LevelSteps::TownGuidePlace(int day, unsigned step, bool news)
{
    if (day != 1)
    {
        // With news of the town's next stage, where the player comes out of the kitchen.
        if (step >= 15 && step <= 18 && news)
            return FrontYard;
        return {};
    }
    switch (step)
    {
    case 0: // on the harbour road, where the ship leaves the new cook
        return {true, 850.0f, 4640.0f, 135.0f};
    case 1: // on the quay by the ship: "This is the harbour"
        return {true, 1550.0f, 5250.0f, 312.0f};
    case 2:
    case 3:
    case 4: // at the market, the meat shop "just over there"
        return {true, 1430.0f, -650.0f, 250.0f};
    case 5:
    case 6: // by the gate to the farm
        return {true, -1750.0f, -200.0f, 90.0f};
    case 12:
    case 13:
    case 14: // in front of the restaurant, by its north wall
        return FrontYard;
    default: // in the kitchen with the player, or done for the day
        return {};
    }
}

namespace
{
// Places the guide for this start of the town; true when she shows there.
bool PlaceGuide(Transform& t, const GuidePlace& place)
{
    const GameController& game = GameController::Instance();
    if (place.shown)
    {
        t.trans_.x = place.x;
        t.trans_.z = place.z;
        t.rot_.y = place.yaw;
    }
    else if (game.DaysPassed != 1)
    {
        t.trans_ = GuideAway;
    }
    t.rot_.x = 0.0f;
    t.rot_.z = 0.0f;
    return place.shown;
}

bool EndingFound(const GameController& game)
{
    return game.guideMarker && game.doorMarker && game.meatShopMarker && game.farmMarker && game.creditsTransform &&
           game.creditsRenderer && game.creditsImageRenderer && game.victoryImageRenderer && game.continueFont &&
           game.guideEntity.Get<Entity>() && game.playerRef.Get<Entity>();
}

// --- The ending's screens. Each begins by showing what it needs; a screen
// whose entities the level lacks is passed over, so the ending always
// gives play back.

void StartContinuePrompt();
void FinishEnding(UIRenderer& image);

void StartCredits()
{
    GameController& game = GameController::Instance();
    if (game.victoryImageRenderer)
        game.victoryImageRenderer->m_active = false;
    if (game.victoryGlowRenderer)
        game.victoryGlowRenderer->m_active = false;
    if (!game.creditsTransform || !game.creditsImageRenderer)
    {
        StartContinuePrompt();
        return;
    }
    game.victoryScreen = 1;
    game.victoryPhase = 0;
    const float height = game.creditsTransform->sca_.y;
    game.creditsEndY = height * 0.5f + 450.0f;
    game.creditsTransform->trans_.y = -game.creditsEndY;
    // Units per second: the whole height plus the screen in creditsDuration.
    game.creditsScrollSpeed = (height + 900.0f) / game.creditsDuration;
    game.creditsImageRenderer->m_active = true;
    game.creditsImageRenderer->m_alpha = 0.0f;
    game.creditsImageRenderer->animation.Reset();
    if (game.creditsRenderer)
        game.creditsRenderer->m_active = true;
    HW_LOG("Finished victory fade out");
}

void StartContinuePrompt()
{
    GameController& game = GameController::Instance();
    if (game.creditsImageRenderer)
        game.creditsImageRenderer->m_active = false;
    if (game.creditsRenderer)
        game.creditsRenderer->m_active = false;
    game.victoryScreen = 3;
    game.victoryPhase = 0;
    if (game.continueFont)
    {
        game.continueFont->m_active = true;
        game.continueFont->m_color.w = 0.0f;
    }
}

void FinishEnding(UIRenderer& image)
{
    GameController& game = GameController::Instance();
    game.victoryScreen = 0;
    game.victoryPhase = 0;
    if (game.continueFont)
    {
        game.continueFont->m_color.w = 0.0f;
        game.continueFont->m_active = false;
    }
    EndCutscene(image);
}

// The final picture has faded out and stays out: it is drawn in front of the
// ending, and the slideshow's fade would bring it back by a step.
void StartVictory(UIRenderer& finalPicture)
{
    GameController& game = GameController::Instance();
    finalPicture.m_alpha = 0.0f;
    game.victoryScreen = 2;
    game.victoryPhase = 0;
    for (UIRenderer* renderer : {game.victoryImageRenderer, game.victoryGlowRenderer})
        if (renderer)
        {
            renderer->m_active = true;
            renderer->m_alpha = 0.0f;
        }
    if (game.victoryGlowTransform)
        game.victoryGlowTransform->rot_.z = 0.0f;
    PlayOnce("Audio_FinalStar.wav", AudioGroup::Effects, 0.3f);
    HW_LOG("Finished cutscene 4");
}

void TurnGlow(float dt)
{
    GameController& game = GameController::Instance();
    if (game.victoryGlowTransform)
        game.victoryGlowTransform->rot_.z += game.glowSpinSpeed * dt;
}

void FadeVictory(float delta)
{
    GameController& game = GameController::Instance();
    for (UIRenderer* renderer : {game.victoryImageRenderer, game.victoryGlowRenderer})
        if (renderer)
            renderer->m_alpha += delta;
}

void VictoryScreen(float dt, float step)
{
    GameController& game = GameController::Instance();
    UIRenderer* image = game.victoryImageRenderer;
    if (!image)
    {
        StartCredits();
        return;
    }
    switch (game.victoryPhase)
    {
    case 0:
        FadeVictory(step);
        TurnGlow(dt);
        if (image->m_alpha >= 1.0f)
        {
            image->m_alpha = 1.0f;
            if (game.victoryGlowRenderer)
                game.victoryGlowRenderer->m_alpha = 1.0f;
            game.victoryPhase = 1;
            game.victoryTimer = game.victoryHoldTime;
            HW_LOG("Finished victory fade in");
        }
        break;
    case 1:
        game.victoryTimer -= dt;
        TurnGlow(dt);
        if (game.victoryTimer <= 0.0f)
        {
            game.victoryPhase = 2;
            HW_LOG("Finished stationary fade in");
        }
        break;
    case 2:
        FadeVictory(-step);
        TurnGlow(dt);
        if (image->m_alpha <= 0.0f)
            StartCredits();
        break;
    default:
        break;
    }
}

void CreditsScreen(float dt, float step)
{
    GameController& game = GameController::Instance();
    UIRenderer* image = game.creditsImageRenderer;
    Transform* credits = game.creditsTransform;
    if (!image || !credits)
    {
        StartContinuePrompt();
        return;
    }
    switch (game.victoryPhase)
    {
    case 0:
        image->m_alpha += step;
        if (image->m_alpha >= 1.0f)
        {
            image->m_alpha = 1.0f;
            game.victoryPhase = 1;
            HW_LOG("Finished scrolling credits fade in");
        }
        break;
    case 1:
        // Scrolled by this frame's step, so the credits take the same
        // time at any frame rate.
        credits->trans_.y += game.creditsScrollSpeed * dt;
        HW_LOG("Height at: " + std::to_string(credits->trans_.y));
        if (credits->trans_.y >= game.creditsEndY)
        {
            HW_LOG("Finished scrolling credits");
            game.victoryPhase = 2;
        }
        break;
    case 2:
        image->m_alpha -= step;
        if (image->m_alpha <= 0.0f)
        {
            StartContinuePrompt();
            HW_LOG("Finished victory fade out");
        }
        break;
    default:
        break;
    }
}

// The final picture comes back behind the prompt, fading with it: after the
// credits the game does not wait on a black screen.
void ContinueScreen(UIRenderer& cutscene, float step)
{
    GameController& game = GameController::Instance();
    FontComponent* prompt = game.continueFont;
    if (!prompt)
    {
        FinishEnding(cutscene);
        return;
    }
    cutscene.m_alpha = std::clamp(prompt->m_color.w, 0.0f, 1.0f);
    switch (game.victoryPhase)
    {
    case 0:
        prompt->m_color.w += step;
        if (prompt->m_color.w >= 1.0f)
        {
            HW_LOG("Finished continue fade in");
            prompt->m_color.w = 1.0f;
            game.victoryPhase = 1;
        }
        break;
    case 1:
        if (APressed())
        {
            game.victoryPhase = 2;
            PlayOnce("Audio_NewObjective.wav", AudioGroup::Effects, 0.3f);
        }
        break;
    case 2:
        prompt->m_color.w -= step;
        if (prompt->m_color.w <= 0.0f)
        {
            HW_LOG("Finished continue fade out");
            FinishEnding(cutscene);
        }
        break;
    default:
        break;
    }
}

void EndingStep(UIRenderer& cutscene, float dt)
{
    const GameController& game = GameController::Instance();
    const float step = game.fadeSpeed * dt;
    switch (game.victoryScreen)
    {
    case 2:
        VictoryScreen(dt, step);
        break;
    case 1:
        CreditsScreen(dt, step);
        break;
    case 3:
        ContinueScreen(cutscene, step);
        break;
    default:
        break;
    }
}

// The horn sounds once each time the clock passes 06:35 with no cutscene.
void ShipHorn()
{
    static bool sounded = false;
    const GameController& game = GameController::Instance();
    const bool hornMinute = game.hour == 6 && game.minute == 35;
    if (!hornMinute)
    {
        sounded = false;
        return;
    }
    if (game.cutsceneShowing || sounded)
        return;
    PlayOnce("Audio_ShipHorn.wav", AudioGroup::Effects, 0.1f);
    sounded = true;
}
} // namespace

void ExteriorInit(Level& level)
{
    GameController& game = GameController::Instance();
    game.dialogueEnded = false;
    game.guideMarker = nullptr;

    NPCManager::Instance().SpawnCustomers();
    StopChannelGroup(AudioGroup::Music);
    StartLevelMusic("Audio_ExteriorBGM.wav", 0.4f);
    PlayAmbience();
    ShowFadeOverlay(level, "ShopUI");
    SetUpCutscene(level, "ShopUI");
    ApplyLevelBlocks();

    // Everything this start looks for; pointers left from an earlier level
    // would point into its freed components.
    game.creditsTransform = nullptr;
    game.creditsRenderer = nullptr;
    game.creditsImageRenderer = nullptr;
    game.victoryImageRenderer = nullptr;
    game.victoryGlowRenderer = nullptr;
    game.victoryGlowTransform = nullptr;
    game.continueFont = nullptr;
    game.guideEntity = Handle{};
    game.doorMarker = nullptr;
    game.meatShopMarker = nullptr;
    game.farmMarker = nullptr;
    game.playerShopMarker = nullptr;

    const bool intro = Intro();
    const GuidePlace guidePlace = TownGuidePlace(game.DaysPassed, game.Progression, game.stageNewsPending);
    // The guide's script shows her at her start when she is asked for.
    game.guideRequested = guidePlace.shown;
    bool guideHasNews = false;
    for (Scene& scene : level.scenes)
    {
        if (EndingFound(game))
            break;
        if (Entity* marker = Find(scene, "GuideBillboard"))
            game.guideMarker = marker->GetComponent<BillboardComponent>();
        if (Entity* credits = Find(scene, "Credits"))
        {
            game.creditsTransform = credits->GetComponent<Transform>();
            game.creditsRenderer = credits->GetComponent<UIRenderer>();
        }
        if (Entity* image = Find(scene, "CreditsImage"))
            game.creditsImageRenderer = image->GetComponent<UIRenderer>();
        if (Entity* image = Find(scene, "VictoryImage"))
            game.victoryImageRenderer = image->GetComponent<UIRenderer>();
        if (Entity* glow = Find(scene, "VictoryGlow"))
        {
            game.victoryGlowRenderer = glow->GetComponent<UIRenderer>();
            game.victoryGlowTransform = glow->GetComponent<Transform>();
        }
        if (Entity* prompt = Find(scene, "ContinueImage"))
            game.continueFont = prompt->GetComponent<FontComponent>();
        if (Entity* guide = Find(scene, "Guide"))
        {
            game.guideEntity = guide->GetHandle();
            if (Transform* t = guide->GetComponent<Transform>())
                guideHasNews = PlaceGuide(*t, guidePlace) && game.DaysPassed != 1;
        }
        if (Entity* player = Find(scene, "Player"))
        {
            if (Transform* t = player->GetComponent<Transform>())
            {
                if (intro)
                {
                    t->trans_.x = 1050.0f;
                    t->trans_.z = 4800.0f;
                }
                else
                {
                    // Out from the restaurant's door, facing the town.
                    t->trans_.x = -1850.0f;
                    t->trans_.z = -1650.0f;
                    t->rot_.y = 180.0f;
                }
            }
            game.playerRef = player->GetHandle();
        }
        if (Find(scene, "Ship"))
            ShipSequence::Instance();
        if (Entity* shopKeeper = Find(scene, "MeatShopDolbin"))
            game.meatShopNpcEntity = shopKeeper->GetHandle();
        if (Entity* marker = Find(scene, "GuideMarker"))
            game.guideMarker = marker->GetComponent<BillboardComponent>();
        ApplyMarker(game.meatShopMarker, Find(scene, "MeatShopMarker"), 3);
        ApplyMarker(game.farmMarker, Find(scene, "FarmMarker"), 6);
        ApplyMarker(game.doorMarker, Find(scene, "DoorMarker"), 7);
        ApplyMarker(game.playerShopMarker, Find(scene, "PlayerShopMarker"), 13);
    }

    // Her marker ("GuideMarker", a child of hers) is found after her: lit
    // once the search is over.
    if (guideHasNews && game.guideMarker)
        game.guideMarker->m_active = true;

    game.ApplyTownLevel();
}

void ExteriorUpdate(Level& level)
{
    GameController& game = GameController::Instance();
    const float dt = static_cast<float>(FrameClock::Instance().m_scaledDt);

    ShipHorn();
    if (game.hour >= 12)
        StopChannelGroup(AudioGroup::Ambience);

    UIRenderer* image = game.cutsceneShowing ? CutsceneImage() : nullptr;
    if (image)
    {
        image->m_active = true;

        // The final cutscene, once the tutorial has reached its last step.
        if (game.Progression >= 19 && game.finalCutscenePending)
        {
            game.finalCutscenePending = false;
            image->SetTexture("Cutscenes_04.dds");
            if (Entity* overlay = FindInScene(level, "ShopUI", "FadeInOut"))
            {
                if (UIRenderer* renderer = overlay->GetComponent<UIRenderer>())
                {
                    renderer->m_active = true;
                    renderer->m_alpha = 1.0f;
                }
                if (FadeInOutBehaviour* fade = FadeScript(overlay))
                    fade->fadeSpeed = 0.0f;
            }
            if (Entity* cutscene = FindInScene(level, "DialogueUI", "Cutscene"))
                if (UIRenderer* renderer = cutscene->GetComponent<UIRenderer>())
                    renderer->m_active = true;
            game.cutsceneShowing = true;
            game.fadeSpeed = 2.0f;
        }

        const std::string& texture = image->m_textureName;
        if (texture == "Cutscenes_01.dds" || texture == "Cutscenes_02.dds" || texture == "Cutscenes_03.dds" ||
            texture == "Cutscenes_04.dds")
            game.playEnabled = false;
        if (game.victoryPhase == 0 && image->m_alpha == 1.0f &&
            (APressed() || texture == "Objective_Cook1OnionChicken.dds"))
            game.cutsceneAdvance = true;

        if (game.victoryScreen != 0)
            EndingStep(*image, dt);
        else if (FadeSlide(*image, dt) == "Cutscenes_04.dds")
            StartVictory(*image);
    }

    NPCManager::Instance().UpdatePatrolSpawns();
}
