#include "tests/playthrough/River.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Scripts/Player/PlayerController.h"
#include "Game/FoodSystemDatabase.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"
#include "Game/LevelSteps.h"
#include "tests/playthrough/LaterPhases.h"
#include "tests/playthrough/Walk.h"

namespace River
{
namespace
{
using LaterPhases::kConfirm;
constexpr int kCatch = '1'; // the pad's X in the shipped bindings

// The first sprite of a tag, as the HUD shows it.
UIRenderer* Sprite(const char* tag)
{
    return GameDetail::ComponentOf<UIRenderer>(GameDetail::Tag(tag).First());
}

bool Shown(const char* tag)
{
    const UIRenderer* sprite = Sprite(tag);
    return sprite && sprite->m_active;
}

// The place prompt over the player's front showing that picture.
bool Prompting(const std::string& picture)
{
    const UIRenderer* prompt = Sprite("AToEnter");
    return prompt && prompt->m_active && prompt->m_textureName == picture;
}

PlayerController* Controller()
{
    return GameDetail::ScriptOf<PlayerController>(GameController::Instance().player);
}

std::string PlayerModel()
{
    const ModelRenderer* model = GameDetail::ComponentOf<ModelRenderer>(GameController::Instance().player);
    return model ? model->m_modelName : "";
}

// Raw fish of that rating in the inventory.
int Fish(int stars)
{
    const int fish = NameList::IndexOf(FoodSystemDatabase::FoodBases(), "Fish");
    const int raw = NameList::IndexOf(FoodSystemDatabase::FoodPreps(), "None");
    for (const auto& [key, count] : GameController::Instance().Inventory)
        if (key.FID.FoodBase == fish && key.FID.FoodPrep == raw && key.Rating == stars)
            return count;
    return 0;
}

// The entity of that name in the player's scene of the level on screen.
Entity* InLevel(const std::string& name)
{
    Level* level = Application::Instance().m_currentLevel;
    return level ? LevelSteps::FindInScene(*level, "Scn1", name) : nullptr;
}

std::string Minigame()
{
    const PlayerController* c = Controller();
    if (!c)
        return "no player controller";
    return "minigame " + std::to_string(c->minigameState) + ", bite in " + std::to_string(c->biteWait) + " s, reel " +
           std::to_string(c->reelTimeInZone) + " s in and " + std::to_string(c->reelTimeOut) + " s out";
}

// Out through the kitchen's back door to the farm, and over to the pond's
// bank until the fishing spot's prompt shows.
void ToThePond(Player& player)
{
    const GameController& game = GameController::Instance();
    // From the stations on the kitchen's east side, round the north of the
    // ingredients table.
    std::vector<Player::Point> way;
    if (Walk::Position().x > 100.0f && Walk::Position().y < 200.0f)
        way.push_back({250, 200});
    way.insert(way.end(), {{-361, 300}, {-361, 505}});
    ASSERT_TRUE(player.WalkPath(
        way, [&] { return player.Entering("ExteriorZone1"); }, 15.0))
        << player.State();
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "ExteriorZone1" && !game.fading; }, 10.0))
        << player.State();
    const LaterPhases::Faster faster(2.0);
    ASSERT_TRUE(player.WalkPath(
        {{1000, 300}, {-900, 300}, {-900, 480}}, [] { return Prompting("AreaName_FishingSpot.dds"); }, 20.0))
        << player.State();
    player.Seconds(0.3);
    EXPECT_EQ(game.uiState, "ExteriorPlayerCamera");
    player.Screenshot("pond");
    ASSERT_EQ(player.NewErrorRecords(), "") << "the way to the pond";
}

// A casts: half a heart, the fishing model, the catch and leave prompts, and
// the clock stands still.
void Cast(Player& player)
{
    const GameController& game = GameController::Instance();
    const float hearts = game.hearts;
    player.Tap(kConfirm);
    const PlayerController* controller = Controller();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->minigameState, 5) << player.State();
    EXPECT_FLOAT_EQ(game.hearts, hearts - 0.5f);
    EXPECT_EQ(PlayerModel(), "Player_Fishing_Animations.lmf");
    EXPECT_TRUE(Shown("XToCatch"));
    EXPECT_TRUE(Shown("BToExit"));
    EXPECT_FALSE(Shown("AToEnter"));
    EXPECT_FALSE(game.playEnabled);
    EXPECT_FALSE(game.clockRunning);
    player.Screenshot("fishing_cast");
}

// The catch prompt turns red while a fish bites; X then hooks it, and after
// a moment's surprise the reel bar shows.
void Hook(Player& player)
{
    const PlayerController* controller = Controller();
    const UIRenderer* prompt = Sprite("XToCatch");
    ASSERT_NE(prompt, nullptr);
    const int hour = GameController::Instance().hour;
    const int minute = GameController::Instance().minute;
    ASSERT_TRUE(player.RunUntil([&] { return prompt->m_tintFactor > 0.5f; }, 8.0)) << Minigame();
    EXPECT_EQ(prompt->m_tintColor.x, 255.0f);
    EXPECT_EQ(GameController::Instance().hour * 60 + GameController::Instance().minute, hour * 60 + minute)
        << "the clock ran while fishing";
    player.Screenshot("fishing_bite");
    player.Tap(kCatch);
    EXPECT_NE(InLevel("SurprisedFeedback"), nullptr);
    ASSERT_TRUE(player.RunUntil([&] { return controller->minigameState == 6; }, 1.0)) << Minigame();
    player.Frame();
    EXPECT_FALSE(Shown("XToCatch"));
    EXPECT_TRUE(Shown("Fishing2Bar"));
    EXPECT_TRUE(Shown("Fishing2BG"));
}

// The bar drifts right; X held pulls it left. Held while the bar is right of
// the middle and let go while it is left, it stays in the middle until the
// fish is landed.
void Reel(Player& player)
{
    const PlayerController* controller = Controller();
    const Transform* bar = GameDetail::ComponentOf<Transform>(GameDetail::Tag("Fishing2Bar").First());
    ASSERT_NE(bar, nullptr);
    bool held = false;
    bool pictured = false;
    const bool landed = player.RunUntil(
        [&] {
            if (controller->harvestPause > 0.0f || controller->minigameState != 6)
                return true;
            if (!pictured && controller->reelTimeInZone > 2.0f)
            {
                pictured = true;
                player.Screenshot("fishing_reel");
            }
            if (!held && bar->trans_.x > 0.0f)
            {
                player.KeyDown(kCatch);
                held = true;
            }
            else if (held && bar->trans_.x < -10.0f)
            {
                player.KeyUp(kCatch);
                held = false;
            }
            return false;
        },
        12.0);
    if (held)
        player.KeyUp(kCatch);
    ASSERT_TRUE(landed) << Minigame();
    ASSERT_GT(controller->harvestPause, 0.0f) << "the fish got away; " << Minigame();
    EXPECT_LT(controller->reelTimeOut, controller->reelTimeOutAllowed);
}

// The landed fish above the player with its one star, the walking model back,
// and after the pause the player walks again.
void Land(Player& player, int fishBefore)
{
    const GameController& game = GameController::Instance();
    const PlayerController* controller = Controller();
    EXPECT_EQ(Fish(1), fishBefore + 1) << player.State();
    player.Frame();
    Entity* shown = InLevel("FarmingFeedback");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(GameDetail::ComponentOf<ModelRenderer>(shown)->m_modelName, "FishWhole.lmf");
    Entity* stars = InLevel("UseEnergyFeedback");
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(GameDetail::ComponentOf<BillboardComponent>(stars)->m_textureName, "Stars_One.dds");
    EXPECT_EQ(PlayerModel(), "Player_Animations_Test.lmf");
    player.Screenshot("fish_caught");
    ASSERT_TRUE(player.RunUntil([&] { return controller->minigameState == 0 && game.playEnabled; }, 4.0)) << Minigame();
    EXPECT_TRUE(game.clockRunning);
    for (const char* tag : {"XToCatch", "BToExit", "Fishing2Bar", "Fishing2BG"})
        EXPECT_FALSE(Shown(tag)) << tag;
    ASSERT_EQ(player.NewErrorRecords(), "") << "the fish";
}

// Back along the farm and in through the farmhouse door.
void Home(Player& player)
{
    const GameController& game = GameController::Instance();
    {
        const LaterPhases::Faster faster(2.0);
        ASSERT_TRUE(player.WalkPath(
            {{-900, 300}, {1200, 100}, {1300, 0}}, [&] { return Walk::Position().x > 1250.0f; }, 20.0))
            << player.State();
    }
    ASSERT_TRUE(player.WalkPath(
        {{1560, 0}}, [&] { return player.Entering("Interior"); }, 10.0))
        << player.State();
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "Interior" && !game.fading; }, 10.0))
        << player.State();
    EXPECT_EQ(game.uiState, "PlayerCamera");
    player.Screenshot("home_with_the_fish");
    ASSERT_EQ(player.NewErrorRecords(), "") << "home with the fish";
}
} // namespace

void CatchAFish(Player& player)
{
    const GameController& game = GameController::Instance();
    ASSERT_EQ(player.LevelName(), "Interior") << player.State();
    ASSERT_EQ(game.uiState, "PlayerCamera") << player.State();
    ASSERT_TRUE(game.UnlockedObjectList[1]) << "fishing is locked";
    // No stage opens fishing: the developer's stock key of the morning did.
    ASSERT_GE(game.hearts, 0.5f) << player.State();
    const int fish = Fish(1);

    ASSERT_NO_FATAL_FAILURE(ToThePond(player));
    {
        // Twice the game's pace: the bite still lasts four frames or more,
        // and the bar moves by the frame, not by the time.
        const LaterPhases::Faster faster(2.0);
        ASSERT_NO_FATAL_FAILURE(Cast(player));
        ASSERT_NO_FATAL_FAILURE(Hook(player));
        ASSERT_NO_FATAL_FAILURE(Reel(player));
        ASSERT_NO_FATAL_FAILURE(Land(player, fish));
    }
    ASSERT_NO_FATAL_FAILURE(Home(player));
    EXPECT_EQ(Fish(1), fish + 1);
}
} // namespace River
