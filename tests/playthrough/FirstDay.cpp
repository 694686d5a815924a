#include "tests/playthrough/FirstDay.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/MenuManager.h"
#include "Engine/Platform/Win32Types.h"
#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "Engine/Scripts/Player/PlayerController.h"
#include "Engine/Scripts/Player/PlayerFrontBehaviour.h"
#include "Engine/Scripts/Player/PlayerFrontHandsBehaviour.h"
#include "Engine/Scripts/Shop/PlayerShopBehaviour.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/FoodSystemDatabase.h"
#include "Game/GameController.h"
#include "Game/LevelSteps.h"
#include "Game/ShopSystem/ShopSystem.h"
#include "tests/playthrough/Closing.h"
#include "tests/playthrough/LaterPhases.h"
#include "tests/playthrough/Menus.h"
#include "tests/playthrough/NewGame.h"
#include "tests/playthrough/Sight.h"

namespace
{
using namespace Sight;

// The shipped key bindings (Config/KeyBindings.xml): the pad's A button and
// the left stick's up and down.
constexpr int kConfirm = '3';
constexpr int kBack = '4';
constexpr int kPutDown = '1';
constexpr int kUp = 'W';
constexpr int kDown = 'S';
constexpr int kR1 = 'E';

// Through the dialogue to its end: a line still appearing is shown whole by
// a first A, and the next A goes on.
bool ReadDialogue(Player& player)
{
    DialogueSystem& dialogue = DialogueSystem::Instance();
    for (int press = 0; press < 80 && dialogue.isOpen; ++press)
        player.Tap(kConfirm);
    player.Frames(4);
    return !dialogue.isOpen;
}

std::pair<float, float> GuideAt()
{
    Entity* guide = GameController::Instance().guideEntity.Get<Entity>();
    const Transform* t = guide ? guide->GetComponent<Transform>() : nullptr;
    return t ? std::pair{t->trans_.x, t->trans_.z} : std::pair{0.0f, 0.0f};
}

using Path = std::vector<Player::Point>;

// Walks the path until the talk prompt shows, presses A and reads the
// dialogue through; whether it opened and closed again.
::testing::AssertionResult Talk(Player& player, const Path& path)
{
    DialogueSystem& dialogue = DialogueSystem::Instance();
    const auto prompted = [&] { return dialogue.prompt && dialogue.prompt->m_active; };
    if (!player.WalkPath(path, prompted, 30.0))
        return ::testing::AssertionFailure() << "no talk prompt on the way to (" << path.back().first << ", "
                                             << path.back().second << "); " << player.State();
    player.Tap(kConfirm);
    if (!player.RunUntil([&] { return dialogue.isOpen; }, 2.0))
        return ::testing::AssertionFailure() << "A opened no dialogue; " << player.State();
    LaterPhases::ShowTheWholeLine(player);
    player.Screenshot("talk_" + std::to_string(dialogue.currentCategory) + "_" +
                      std::to_string(dialogue.currentSequence));
    if (!ReadDialogue(player))
        return ::testing::AssertionFailure() << "the dialogue stays open at line " << dialogue.currentLine;
    return ::testing::AssertionSuccess();
}

// The path and then the guide, wherever she stands now.
Path ToGuide(Path path)
{
    path.push_back(GuideAt());
    return path;
}

// The town's roads, from the harbour to the square, the market's south
// side and the meat shop's front.
const Player::Point HarbourRoad{1050, 4700}, NorthRoad{900, 3800}, NorthBend{600, 2800}, Crossing{300, 1900},
    SquareNorth{150, 1250}, SquareWest{-600, 300}, WestRoad{-1500, -390}, ShopCorner{-1200, -1080},
    MarketSouth{-400, -1080}, SouthEast{700, -900}, ShopFront{1620, -370};

// How many of a food base the player holds, of any kind and rating.
int Stock(const char* base)
{
    const auto& bases = FoodSystemDatabase::FoodBases();
    int count = 0;
    for (const auto& [key, n] : GameController::Instance().Inventory)
        if (key.FID.FoodBase >= 0 && key.FID.FoodBase < static_cast<int>(bases.size()) &&
            bases[static_cast<std::size_t>(key.FID.FoodBase)] == base)
            count += n;
    return count;
}

template <class T>
T* PlayerScript(const char* child = nullptr)
{
    return ScriptOn<T>(child ? PlayerChild(child) : GameController::Instance().player);
}

// The prompt the front of the player shows at a patch, station or door.
bool FrontPrompt()
{
    const auto* front = PlayerScript<PlayerFrontBehaviour>("PlayerFront");
    Entity* sprite = front ? front->promptSprite.Get<Entity>() : nullptr;
    const UIRenderer* r = sprite ? sprite->GetComponent<UIRenderer>() : nullptr;
    return r && r->m_active;
}

// The records the game keeps of what the player did, not of faults: each
// taken ingredient, the chopping table's tutorial words, the dish's score and
// the night's screens.
std::string UnexpectedRecords(Player& player)
{
    return LaterPhases::UnexpectedRecords(player.NewErrorRecords(), {"Take Item", "Progressing to seq 9", "Dish Rating: ",
                                                                     "Called end day summary", "Called moving left"});
}

InteriorInventory* Carried()
{
    return PlayerScript<InteriorInventory>();
}

// The name of what the player carries, "" with empty hands.
std::string CarriedFood()
{
    const InteriorInventory* held = Carried();
    return held && !held->slots.empty() ? held->slots.front().GetName() : "";
}

// The front hands over an ingredient on the table, A takes it.
::testing::AssertionResult TakeFromTheTable(Player& player)
{
    const auto* hands = PlayerScript<PlayerFrontHandsBehaviour>("PlayerFrontHands");
    if (!hands)
        return ::testing::AssertionFailure() << "no front hands";
    // Where the next ingredient lies (the near row of the table).
    float x = 1e9f;
    for (const Handle& h : GameController::Instance().tableFoods)
        if (const Entity* food = h.Get<Entity>())
            x = std::min(x, food->GetComponent<Transform>()->trans_.x);
    if (x == 1e9f)
        return ::testing::AssertionFailure() << "nothing on the table";
    // Up to the table's near side, then still: the food under the hands lights up.
    const auto near = [&] {
        const auto [px, pz] = player.Where();
        return !hands->targetItem.IsNull() || (pz > -68.0f && std::abs(px - x) < 12.0f);
    };
    player.WalkPath({{x, -120}, {x, 33}}, near, 10.0, 30.0f);
    if (!player.RunUntil([&] { return !hands->targetItem.IsNull(); }, 1.0))
        return ::testing::AssertionFailure() << "no ingredient under the hands; " << player.State();
    player.Tap(kConfirm);
    if (!player.RunUntil([] { return !CarriedFood().empty(); }, 2.0))
        return ::testing::AssertionFailure() << "A took nothing; " << player.State();
    return ::testing::AssertionSuccess();
}

// At the chopping table with an uncut food: A puts it on the board; E takes
// the knife, and with the right button held the mouse saws up and down
// until the food lies in slices, which the player carries off with B.
::testing::AssertionResult SliceAtTheChoppingTable(Player& player, bool firstTime)
{
    const GameController& game = GameController::Instance();
    DialogueSystem& dialogue = DialogueSystem::Instance();
    const std::string raw = CarriedFood();
    if (!player.WalkPath({{-120, -250}, {-200, -300}, {-200, -440}}, FrontPromptOf("AreaName_ChoppingArea.dds"), 15.0,
                         40.0f))
        return ::testing::AssertionFailure() << "no chopping table prompt; " << player.State();
    player.Tap(kConfirm);
    if (!player.RunUntil([&] { return game.uiState == "ChoppingTableCamera"; }, 2.0))
        return ::testing::AssertionFailure() << "A did not open the chopping table; " << player.State();
    if (firstTime)
    {
        if (!player.RunUntil([&] { return dialogue.isOpen; }, 3.0))
            return ::testing::AssertionFailure() << "no words at the chopping table; " << player.State();
        LaterPhases::ShowTheWholeLine(player);
        player.Screenshot("chopping_table");
        if (!ReadDialogue(player))
            return ::testing::AssertionFailure() << "the chopping table's words stay open";
    }
    if (!CarriedFood().empty())
        return ::testing::AssertionFailure() << "still carrying " << CarriedFood();
    if (game.choppingTool != HandTools::Knife)
        player.Tap(kR1);
    if (game.choppingTool != HandTools::Knife)
        return ::testing::AssertionFailure() << "E gave no knife";
    player.MouseButton(true, true);
    for (int frame = 0; frame < 400 && CarriedFood().empty(); ++frame)
    {
        player.MouseMove(0, (frame / 2) % 2 == 0 ? 40 : -40);
        player.Frame();
        if (frame == 40)
            player.Screenshot("slicing");
    }
    player.MouseButton(true, false);
    player.Frames(2);
    if (CarriedFood() != "Sliced " + raw)
        return ::testing::AssertionFailure()
               << "the " << raw << " became \"" << CarriedFood() << "\"; " << player.State();
    player.Seconds(1.0);
    player.Tap(kBack);
    if (!player.RunUntil([&] { return game.uiState == "PlayerCamera"; }, 2.0))
        return ::testing::AssertionFailure() << "B did not leave the chopping table; " << player.State();
    return ::testing::AssertionSuccess();
}

// To the stove with a sliced food: A puts it on a plate beside the pan.
::testing::AssertionResult ToTheStove(Player& player)
{
    const GameController& game = GameController::Instance();
    const auto stovePrompt = FrontPromptOf("AreaName_CookingArea.dds");
    if (!player.WalkPath(
            {{-150, -250}, {-330, -20}, {-400, -150}}, [&] { return stovePrompt() && player.Where().first < -250.0f; },
            15.0, 40.0f))
        return ::testing::AssertionFailure() << "no stove prompt; " << player.State();
    player.Tap(kConfirm);
    if (!player.RunUntil([&] { return game.uiState == "StoveCamera"; }, 2.0))
        return ::testing::AssertionFailure() << "A did not open the stove; " << player.State();
    if (!CarriedFood().empty())
        return ::testing::AssertionFailure() << "still carrying " << CarriedFood();
    return ::testing::AssertionSuccess();
}

// The first day's kitchen from the open recipe shelf: the recipe and its
// ingredients chosen, the ingredients taken, sliced, fried and rated.
void CookTheFirstDish(Player& player)
{
    const GameController& game = GameController::Instance();
    DialogueSystem& dialogue = DialogueSystem::Instance();

    // A on the first recipe opens its card, A on the card starts it with
    // the ingredients shown there; it costs a heart.
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return game.recipeInfoOpen; }, 3.0)) << player.State();
    player.Seconds(1.0);
    player.Screenshot("recipe_card");
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return game.cookingActive; }, 3.0)) << player.State();
    EXPECT_EQ(game.currentRecipe.Name, "SFryOnionChicken");
    EXPECT_EQ(game.hearts, 2.0f);
    EXPECT_EQ(Stock("Onion"), 0);
    EXPECT_EQ(Stock("Chicken"), 0);
    ASSERT_EQ(UnexpectedRecords(player), "") << "the recipe chosen";

    // Back in the kitchen the guide explains the ingredients table; the
    // countdown follows her words and gives the player back.
    ASSERT_TRUE(player.RunUntil([&] { return dialogue.isOpen; }, 5.0)) << player.State();
    EXPECT_EQ(game.uiState, "PlayerCamera");
    LaterPhases::ShowTheWholeLine(player);
    player.Screenshot("ingredients_ready");
    ASSERT_TRUE(ReadDialogue(player));
    EXPECT_EQ(game.Progression, 9u) << player.State();
    {
        // The countdown only waits.
        const LaterPhases::Faster faster(3.0);
        ASSERT_TRUE(player.RunUntil([&] { return game.cookingTimerRunning && game.playEnabled; }, 8.0))
            << player.State();
    }
    player.Screenshot("countdown_over");
    ASSERT_EQ(UnexpectedRecords(player), "") << "the countdown";

    // One ingredient at a time (the hands hold one): the first to the
    // chopping table, where the guide explains the knife, then to the stove,
    // where she explains the pan.
    ASSERT_TRUE(TakeFromTheTable(player));
    const std::string first = CarriedFood();
    EXPECT_TRUE(first == "Onion" || first == "Chicken") << first;
    player.Screenshot("ingredient_taken");
    ASSERT_TRUE(SliceAtTheChoppingTable(player, true));
    EXPECT_EQ(game.Progression, 10u) << player.State();
    ASSERT_EQ(UnexpectedRecords(player), "") << "the first slices";
    ASSERT_TRUE(ToTheStove(player));
    ASSERT_TRUE(player.RunUntil([&] { return dialogue.isOpen; }, 3.0)) << "no words at the stove; " << player.State();
    LaterPhases::ShowTheWholeLine(player);
    player.Screenshot("stove");
    ASSERT_TRUE(ReadDialogue(player));
    EXPECT_EQ(game.Progression, 11u) << player.State();
    player.Tap(kBack);
    ASSERT_TRUE(player.RunUntil([&] { return game.uiState == "PlayerCamera"; }, 2.0)) << player.State();
    ASSERT_EQ(UnexpectedRecords(player), "") << "the stove's words";

    // The other ingredient the same way.
    ASSERT_TRUE(TakeFromTheTable(player));
    EXPECT_NE(CarriedFood(), first);
    ASSERT_TRUE(SliceAtTheChoppingTable(player, false));
    ASSERT_TRUE(ToTheStove(player));
    ASSERT_EQ(UnexpectedRecords(player), "") << "both ingredients sliced";

    // Up and down put the plates' food in the pan; D turns the flame up;
    // with the right button held the mouse stirs; X serves.
    player.Tap(Platform::VK_UP);
    player.Tap(Platform::VK_DOWN);
    ASSERT_EQ(game.panFoods.size(), 6u) << player.State();
    player.KeyDown('D');
    player.Seconds(1.0);
    player.KeyUp('D');
    player.MouseButton(true, true);
    for (int frame = 0; frame < 2 * Player::kFramesPerSecond; ++frame)
    {
        const int turn = frame % 16;
        player.MouseMove(turn < 4    ? 2
                         : turn < 8  ? 0
                         : turn < 12 ? -2
                                     : 0,
                         turn < 4    ? 0
                         : turn < 8  ? 2
                         : turn < 12 ? 0
                                     : -2);
        player.Frame();
        if (frame == 16)
            player.Screenshot("stir_fry");
    }
    player.MouseButton(true, false);
    player.Frames(2);
    player.Tap(kPutDown);
    ASSERT_TRUE(player.RunUntil([&] { return game.uiState == "RecipeResult" && !game.fading; }, 5.0)) << player.State();
    LaterPhases::Watch(player, 3.0);
    player.Screenshot("cooking_result");
    const int recipe = NameList::IndexOf(FoodSystemDatabase::RecipeNames(), "SFryOnionChicken");
    const auto best = game.UserRecipes.find(recipe);
    ASSERT_NE(best, game.UserRecipes.end());
    EXPECT_GE(best->second.Stars, 2) << "rating " << best->second.Rating;
    EXPECT_FALSE(game.cookingActive);
    ASSERT_EQ(UnexpectedRecords(player), "") << "the cooking result";

    // A closes the result; the guide's words on the first dish follow, and
    // then the kitchen door is the way on.
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return dialogue.isOpen; }, 5.0)) << player.State();
    EXPECT_EQ(game.uiState, "PlayerCamera");
    LaterPhases::ShowTheWholeLine(player);
    player.Screenshot("first_dish");
    ASSERT_TRUE(ReadDialogue(player));
    EXPECT_EQ(game.Progression, 12u) << player.State();
    ASSERT_EQ(UnexpectedRecords(player), "") << "the first dish";
}

} // namespace

namespace FirstDay
{
void Start(Player& player, int width, int height)
{
    player.Folder().Configure("Splash", width, height);
    ASSERT_TRUE(player.Start());
    ASSERT_EQ(player.NewErrorRecords(), "") << "start-up";
    player.BeginRun();
    ASSERT_EQ(player.LevelName(), "Splash");
    player.Screenshot("splash");
}

void ToTheMainMenu(Player& player)
{
    // The splash shows its pictures and goes on to the main menu by itself
    // (the player only watches: three times as fast).
    {
        const LaterPhases::Faster faster(3.0);
        ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "MainMenu"; }, 20.0)) << player.State();
    }
    ASSERT_EQ(player.NewErrorRecords(), "") << "splash";
    // The first frame of the menu opens its canvas with the new game chosen.
    ASSERT_TRUE(player.RunUntil([] { return MenuManager::Instance().IsMenuOpen("MainMenuCanvas"); }, 2.0))
        << player.State();
    EXPECT_EQ(Menus::Selected(), "NewGame");
    player.Screenshot("main_menu");

    // Down the buttons and back: the stick keys move the choice.
    player.Tap(kDown);
    EXPECT_EQ(Menus::Selected(), "LoadGame");
    player.Tap(kUp);
    ASSERT_EQ(Menus::Selected(), "NewGame");
    ASSERT_EQ(player.NewErrorRecords(), "") << "main menu";
}

void NewGameToTheGuidesFirstWords(Player& player)
{
    const GameController& game = GameController::Instance();

    // A new game without a save fades out and starts in the town with the
    // starting money, hearts and stage and the tutorial at its start.
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return player.PendingLevelName() == "Exterior"; }, 10.0)) << player.State();
    EXPECT_EQ(game.Money, 15);
    EXPECT_EQ(game.hearts, 3.0f);
    EXPECT_EQ(game.townLevel, 1);
    EXPECT_EQ(game.Progression, 0u);
    EXPECT_TRUE(game.Inventory.empty());
    ASSERT_EQ(player.NewErrorRecords(), "") << "new game";

    // The town opens on the intro's pictures; A takes each away once it is
    // fully shown, and the last one hands the player the controls. Over the
    // first, the player closes the window and stays.
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "Exterior"; }, 5.0)) << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "the town's start";
    ASSERT_TRUE(player.RunUntil([&] { return game.cutsceneShowing; }, 2.0)) << player.State();
    EXPECT_FALSE(game.playEnabled);
    for (const char* slide : {"Cutscenes_01.dds", "Cutscenes_02.dds", "Cutscenes_03.dds"})
    {
        UIRenderer* image = LevelSteps::CutsceneImage();
        ASSERT_NE(image, nullptr);
        ASSERT_TRUE(player.RunUntil([&] { return image->m_alpha == 1.0f; }, 10.0)) << slide;
        EXPECT_EQ(image->m_textureName, slide);
        if (slide == std::string("Cutscenes_01.dds"))
        {
            player.Screenshot("intro");
            ASSERT_NO_FATAL_FAILURE(Closing::AskedAndStayed(player, "intro"));
        }
        player.Tap(kConfirm);
    }
    ASSERT_TRUE(player.RunUntil([&] { return !game.cutsceneShowing; }, 10.0)) << player.State();
    EXPECT_TRUE(game.playEnabled);
    ASSERT_EQ(player.NewErrorRecords(), "") << "intro";

    // The guide speaks at once; A goes through the lines and the dialogue's
    // end starts the tutorial's first step.
    DialogueSystem& dialogue = DialogueSystem::Instance();
    ASSERT_TRUE(player.RunUntil([&] { return dialogue.isOpen; }, 5.0)) << player.State();
    LaterPhases::ShowTheWholeLine(player);
    player.Screenshot("guide_speaks");
    ASSERT_TRUE(ReadDialogue(player));
    ASSERT_FALSE(dialogue.isOpen) << "line " << dialogue.currentLine << "; " << player.State();
    player.RunUntil([&] { return game.Progression == 1u; }, 1.0);
    EXPECT_EQ(game.Progression, 1u) << player.State();
    EXPECT_TRUE(game.playEnabled);
    ASSERT_EQ(player.NewErrorRecords(), "") << "the guide's first words";
    player.Screenshot("tutorial_first_step");
    ASSERT_NO_FATAL_FAILURE(Closing::AskedAndStayed(player, "town"));
}

void ThroughTheTownToTheButcher(Player& player)
{
    const GameController& game = GameController::Instance();
    DialogueSystem& dialogue = DialogueSystem::Instance();

    // The walks through the town at twice the speed: fewer frames to draw.
    std::optional<LaterPhases::Faster> faster;
    faster.emplace(2.0);

    // Step 1: the guide waits on the quay; her talk is the harbour.
    player.Seconds(1.5);
    ASSERT_TRUE(Talk(player, ToGuide({HarbourRoad})));
    EXPECT_EQ(game.Progression, 2u) << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "the harbour";

    // Step 2: on to the market, down the harbour road and the east road.
    player.Seconds(1.5);
    ASSERT_TRUE(
        Talk(player, ToGuide({HarbourRoad, NorthRoad, NorthBend, Crossing, {1000, 1200}, {1350, 550}, ShopFront})));
    EXPECT_EQ(game.Progression, 3u) << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "the market";
    player.Screenshot("market");

    // Step 3: the butcher waves by his stall. A there opens his shop, and his
    // welcome plays over the shop screen.
    ShopSystem& shop = ShopSystem::Instance();
    ASSERT_TRUE(player.WalkPath(
        {{1760, -750}}, [&] { return shop.shopFeedback && shop.shopFeedback->m_active; }, 20.0))
        << player.State();
    faster.reset();
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return dialogue.isOpen; }, 5.0)) << player.State();
    EXPECT_TRUE(shop.isOpen);
    LaterPhases::ShowTheWholeLine(player);
    player.Screenshot("meat_shop_welcome");
    ASSERT_TRUE(ReadDialogue(player));
    EXPECT_EQ(game.Progression, 4u) << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "the butcher's welcome";

    // The first item is the one-star chicken: A picks it, A takes one, A buys.
    player.Seconds(1.0);
    for (int press = 0; press < 3; ++press)
    {
        player.Tap(kConfirm);
        player.Seconds(1.0);
        if (press == 1)
            player.Screenshot("meat_shop_confirm");
    }
    EXPECT_EQ(game.Money, 11) << player.State();
    EXPECT_EQ(Stock("Chicken"), 1) << player.State();
    player.Screenshot("chicken_bought");
    player.Tap(kBack);
    ASSERT_TRUE(player.RunUntil([&] { return !shop.isOpen && game.playEnabled; }, 5.0)) << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "the meat shop";

    // Step 4: back to the guide with the chicken; step 5: she goes ahead to
    // the farm's gate.
    faster.emplace(2.0);
    player.Seconds(1.0);
    ASSERT_TRUE(Talk(player, ToGuide({})));
    EXPECT_EQ(game.Progression, 5u) << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "the chicken shown";
    player.Seconds(2.5);
    ASSERT_TRUE(Talk(player, ToGuide({ShopFront, SouthEast, MarketSouth, ShopCorner, WestRoad})));
    EXPECT_EQ(game.Progression, 6u) << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "the way to the farm";
}

void TheFarmsOnionIntoTheKitchen(Player& player)
{
    const GameController& game = GameController::Instance();
    DialogueSystem& dialogue = DialogueSystem::Instance();

    // Step 6: through the west gate to the farm, at the game's own pace:
    // faster, the player would come out of the farm's gate walking on.
    ASSERT_TRUE(player.WalkPath(
        {{-1700, -331}, {-2100, -331}}, [&] { return player.Entering("ExteriorZone1"); }, 20.0))
        << player.State();
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "ExteriorZone1" && !game.fading; }, 10.0))
        << player.State();
    EXPECT_EQ(game.uiState, "ExteriorPlayerCamera");
    player.Screenshot("farm");
    ASSERT_EQ(player.NewErrorRecords(), "") << "the farm";

    // At the onion patch A starts the pull: the bar fills and empties again,
    // and X while it glows (over 600 wide) pulls the onion.
    ASSERT_TRUE(player.WalkPath({{-800, -300}, {-500, -600}}, FrontPrompt, 20.0)) << player.State();
    player.Screenshot("onion_patch");
    player.Tap(kConfirm);
    const auto* controller = PlayerScript<PlayerController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->minigameState, 1);
    Entity* bar =
        TagRegistry::Instance().FindFirst(TagRegistry::Instance().GetTagIndex("OnionChargeBar")).Get<Entity>();
    ASSERT_NE(bar, nullptr);
    const Transform* barSize = bar->GetComponent<Transform>();
    ASSERT_TRUE(player.RunUntil([&] { return barSize->sca_.x > 620.0f; }, 10.0)) << player.State();
    player.Screenshot("onion_pull");
    player.KeyDown(kPutDown);
    player.Frames(2);
    player.KeyUp(kPutDown);
    player.RunUntil([&] { return Stock("Onion") == 1 && controller->minigameState == 0; }, 4.0);
    EXPECT_EQ(Stock("Onion"), 1) << player.State();
    EXPECT_EQ(controller->minigameState, 0);
    player.Screenshot("onion_pulled");
    ASSERT_EQ(player.NewErrorRecords(), "") << "the onion";

    // The guide waits by the patches; with the onion her next words send the
    // player to the kitchen.
    ASSERT_TRUE(Talk(player, ToGuide({{-800, -400}, {-800, 100}, {600, 100}})));
    EXPECT_EQ(game.Progression, 7u) << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "the onion shown";

    // Step 7: the farmhouse's back door leads into the kitchen.
    ASSERT_TRUE(player.WalkPath(
        {{1300, 0}, {1560, 0}}, [&] { return player.Entering("Interior"); }, 20.0))
        << player.State();
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "Interior"; }, 10.0)) << player.State();
    EXPECT_EQ(game.uiState, "PlayerCamera");
    ASSERT_EQ(player.NewErrorRecords(), "") << "the kitchen";

    // Inside the door the guide's words on the kitchen start by themselves.
    ASSERT_TRUE(player.RunUntil([&] { return dialogue.isOpen; }, 5.0)) << player.State();
    LaterPhases::ShowTheWholeLine(player);
    player.Screenshot("kitchen");
    ASSERT_TRUE(ReadDialogue(player));
    EXPECT_EQ(game.Progression, 8u) << player.State();
    ASSERT_EQ(player.NewErrorRecords(), "") << "the kitchen's welcome";
}

void TheFirstDish(Player& player)
{
    const GameController& game = GameController::Instance();

    // Step 8: the recipe shelf, past the ingredients table.
    ASSERT_TRUE(player.WalkPath({{-200, 200}, {150, 150}, {150, -400}, {150, -580}},
                                FrontPromptOf("AreaName_RecipeShelf.dds"), 20.0))
        << player.State();
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return game.uiState == "RecipeShelf"; }, 5.0)) << player.State();
    player.Seconds(1.0);
    player.Screenshot("recipe_shelf");
    ASSERT_EQ(player.NewErrorRecords(), "") << "the recipe shelf";

    ASSERT_NO_FATAL_FAILURE(CookTheFirstDish(player));
}

// Through the kitchen door to the farm and the farm's gate to the town; the
// guide's words on the restaurant by the market; her words on the menu board
// at its counter; a dish on the board; her words on the day done, which end
// it: the end-of-day summary, the notice and the morning of day 2.
void TheFirstEvening(Player& player)
{
    // Walking and talking at twice the speed: fewer frames for the way.
    const LaterPhases::Faster faster(2.0);
    const GameController& game = GameController::Instance();
    DialogueSystem& dialogue = DialogueSystem::Instance();

    // Step 12: the marker over the kitchen door, which leads to the farm.
    ASSERT_NE(game.interiorDoorMarker, nullptr);
    EXPECT_TRUE(game.interiorDoorMarker->m_active);
    ASSERT_TRUE(player.WalkPath(
        {{-361, 300}, {-361, 505}}, [&] { return player.Entering("ExteriorZone1"); }, 20.0))
        << player.State();
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "ExteriorZone1"; }, 10.0)) << player.State();
    player.Screenshot("farm_again");
    ASSERT_EQ(UnexpectedRecords(player), "") << "out of the kitchen";
    ASSERT_TRUE(player.WalkPath(
        {{1200, 300}, {600, 100}, {-800, 100}, {-1300, 0}, {-1700, 0}}, [&] { return player.Entering("Exterior"); },
        40.0))
        << player.State();
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "Exterior"; }, 10.0)) << player.State();
    player.Screenshot("town_again");
    ASSERT_EQ(UnexpectedRecords(player), "") << "back in the town";

    // The guide waits in the restaurant's front yard by its north wall: up
    // the yard's west side and across to her.
    ASSERT_TRUE(Talk(player, ToGuide({{-1900, -1400}, {-1780, -1150}})));
    EXPECT_EQ(game.Progression, 13u) << player.State();
    ASSERT_NE(game.playerShopMarker, nullptr);
    EXPECT_TRUE(game.playerShopMarker->m_active);
    ASSERT_EQ(UnexpectedRecords(player), "") << "the restaurant";

    // Step 13: at the menu board by the door A opens the board behind a
    // fade, and the guide's words on it play over the board.
    Entity* board = Named("MenuBoard");
    ASSERT_NE(board, nullptr);
    const auto* shop = ScriptOn<PlayerShopBehaviour>(board);
    ASSERT_NE(shop, nullptr);
    // From her back across the yard, round to the board's west side and up
    // to it, which stops the player with the front in its zone.
    ASSERT_TRUE(player.WalkPath(
        {{-1950, -1250}, {-1950, -1400}, {-1760, -1400}},
        [&] { return shop->menuState == 0 && player.Where().first > -1800.0f; }, 20.0))
        << player.State() << "; the board's state " << int(shop->menuState) << ", the player's front at ("
        << PlayerChild("PlayerFront")->GetComponent<Transform>()->trans_.x << ", "
        << PlayerChild("PlayerFront")->GetComponent<Transform>()->trans_.z << ")";
    player.Seconds(0.5);
    player.Screenshot("restaurant_counter");
    player.Tap(kConfirm);
    ASSERT_TRUE(
        player.RunUntil([&] { return MenuManager::Instance().IsMenuOpen(shop->boardMenuName) && !game.fading; }, 5.0))
        << player.State();
    ASSERT_TRUE(player.RunUntil([&] { return dialogue.isOpen; }, 3.0)) << player.State();
    LaterPhases::ShowTheWholeLine(player);
    player.Screenshot("menu_board");
    ASSERT_TRUE(ReadDialogue(player));
    EXPECT_EQ(game.Progression, 14u) << player.State();
    ASSERT_EQ(UnexpectedRecords(player), "") << "the menu board's words";

    // A on the first slot opens the picker, A there puts the dish on the
    // menu, B closes the board.
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return shop->menuState == 2; }, 2.0)) << player.State();
    player.Seconds(0.5);
    player.Screenshot("menu_picker");
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return shop->menuState == 1; }, 2.0)) << player.State();
    const int recipe = NameList::IndexOf(FoodSystemDatabase::RecipeNames(), "SFryOnionChicken");
    ASSERT_FALSE(game.ShopRecipeList.empty());
    EXPECT_EQ(game.ShopRecipeList.front(), recipe);
    player.Seconds(0.5);
    player.Screenshot("menu_with_dish");
    player.Tap(kBack);
    ASSERT_TRUE(
        player.RunUntil([&] {
            return !MenuManager::Instance().IsMenuOpen(shop->boardMenuName) && !game.fading && game.playEnabled;
        }, 5.0))
        << player.State();
    ASSERT_NE(game.guideMarker, nullptr);
    EXPECT_TRUE(game.guideMarker->m_active);
    ASSERT_EQ(UnexpectedRecords(player), "") << "the menu board";

    // Step 14: the guide's words on the day done end it.
    // Her talk starts on coming near her: from the board, outside where she
    // hears, up the yard's west side and back to her.
    ASSERT_TRUE(Talk(player, ToGuide({{-1800, -1250}, {-1780, -1150}})));
    ASSERT_TRUE(player.RunUntil([&] { return game.uiState == "EndDaySummary"; }, 5.0)) << player.State();
    EXPECT_EQ(game.Progression, 15u);
    EXPECT_EQ(game.DaysPassed, 2);
    ASSERT_EQ(UnexpectedRecords(player), "") << "the end of the first day";

    // Each screen of the night takes A; the player wakes in the kitchen.
    ASSERT_NO_FATAL_FAILURE(NewGame::ThroughTheNight(player));
    ASSERT_EQ(player.LevelName(), "Interior") << player.State();
    EXPECT_EQ(game.DaysPassed, 2);
    EXPECT_EQ(game.hour, 6);
    EXPECT_TRUE(game.playEnabled);
    player.Screenshot("second_morning");
    ASSERT_EQ(UnexpectedRecords(player), "") << "the first night";
}
} // namespace FirstDay
