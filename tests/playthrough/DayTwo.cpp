#include "tests/playthrough/DayTwo.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>

#include "Engine/Core/Application.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/MenuManager.h"
#include "Engine/Platform/Win32Types.h"
#include "Engine/Scripts/Player/HandBehaviour.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "Engine/Scripts/Player/PlayerFrontBehaviour.h"
#include "Engine/Scripts/Player/PlayerFrontHandsBehaviour.h"
#include "Engine/Scripts/Shop/PlayerShopBehaviour.h"
#include "Engine/Scripts/Kitchen/SpawnPointBehaviour.h"
#include "Game/FoodSystemDatabase.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"
#include "Game/NPCManager.h"
#include "tests/playthrough/LaterPhases.h"
#include "tests/playthrough/NewGame.h"
#include "tests/playthrough/River.h"
#include "tests/playthrough/Sight.h"
#include "tests/playthrough/Walk.h"

namespace DayTwo
{
namespace
{
using namespace LaterPhases;
using namespace Sight;

PlayerShopBehaviour* MenuBoard()
{
    return GameDetail::ScriptOf<PlayerShopBehaviour>(Named("MenuBoard"));
}

int RecipePosition(const std::string& name)
{
    return NameList::IndexOf(FoodSystemDatabase::RecipeNames(), name);
}

// The best dish cooked so far: the one the menu gets.
int BestDish()
{
    const GameController& game = GameController::Instance();
    int best = -1;
    for (const auto& [recipe, dish] : game.UserRecipes)
        if (best < 0 || dish.Price > game.UserRecipes.at(best).Price)
            best = recipe;
    return best;
}

// Raises the town with the developer key until the barbecue is unlocked.
void UnlockTheBarbecue(Player& player)
{
    GameController& game = GameController::Instance();
    for (int i = 0; i < 4 && !game.UnlockedObjectList[0]; ++i)
    {
        player.Tap(kStageKey);
        player.Seconds(0.3);
    }
    ASSERT_TRUE(game.UnlockedObjectList[0]) << Progress();
    EXPECT_GE(game.townLevel, 3);
    EXPECT_NE(std::find(game.UnlockedRecipeList.begin(), game.UnlockedRecipeList.end(),
                        RecipePosition("ChickenSkewer")),
              game.UnlockedRecipeList.end());
    // The developer stock key: some of every raw food.
    player.KeyDown(Platform::VK_LSHIFT);
    player.Tap(Platform::VK_LCONTROL);
    player.KeyUp(Platform::VK_LSHIFT);
    ASSERT_FALSE(game.Inventory.empty());
    // The stages' popups go by themselves.
    Watch(player, 1.0);
    player.Screenshot("day_two_barbecue_unlocked");
    ASSERT_EQ(player.NewErrorRecords(), "") << "the stage key";
}

// The keys of the barbecue table (Config/KeyBindings.xml): the pad's X and
// the D-pad's up.
constexpr int kFinish = '1';
constexpr int kPlateUp = Platform::VK_UP;
constexpr int kTool = 'E'; // the pad's R1

// What the player carries: "" with empty hands.
std::string CarriedFood()
{
    const InteriorInventory* held = ScriptOn<InteriorInventory>(GameController::Instance().player);
    return held && !held->slots.empty() ? held->slots.front().GetName() : "";
}

// The records the kitchen keeps of what the player did, not of faults.
std::string KitchenRecords(Player& player)
{
    return UnexpectedRecords(player.NewErrorRecords(),
                             {"Take Item", "Dish Rating: ", "Current BBQ: "});
}

// The items in the kitchen's stock, of every food.
int StockItems()
{
    int count = 0;
    for (const auto& entry : GameController::Instance().Inventory)
        count += entry.second;
    return count;
}

Entity* FirstTagged(const char* tag)
{
    return GameDetail::Tag(tag).First();
}

// The recipe shelf: the skewer recipe, its card, the countdown; its raw
// chicken waits on the ingredients table.
void StartTheSkewers(Player& player, const std::string& recipe)
{
    GameController& game = GameController::Instance();
    ASSERT_TRUE(player.WalkPath({{150, 150}, {150, -400}, {150, -580}}, FrontPromptOf("AreaName_RecipeShelf.dds"),
                                20.0))
        << player.State();
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return game.uiState == "RecipeShelf" && !game.fading; }, 5.0))
        << player.State();
    player.Seconds(0.5);
    // The shelf lists the unlocked recipes in order; the stick goes down it.
    const auto& unlocked = game.UnlockedRecipeList;
    const auto at = std::find(unlocked.begin(), unlocked.end(), RecipePosition(recipe));
    ASSERT_NE(at, unlocked.end()) << Progress();
    const int wanted = static_cast<int>(at - unlocked.begin());
    MenuManager& menus = MenuManager::Instance();
    for (int i = 0; i < 12 && menus.Selection() != wanted; ++i)
        player.Tap(kStickDown);
    ASSERT_EQ(menus.Selection(), wanted);
    player.Screenshot("day_two_recipe_shelf");
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return game.recipeInfoOpen; }, 3.0)) << player.State();
    player.Seconds(0.5);
    player.Screenshot("day_two_skewer_card");
    const float hearts = game.hearts;
    const int stock = StockItems();
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return game.cookingActive && game.uiState == "PlayerCamera"; }, 5.0))
        << player.State();
    EXPECT_EQ(game.currentRecipe.Name, recipe);
    EXPECT_TRUE(game.bbqRecipe);
    EXPECT_EQ(game.hearts, hearts - 1.0f);
    EXPECT_EQ(StockItems(), stock - 1) << "the recipe takes its one piece of meat; " << Progress();
    {
        // The countdown only waits.
        const Faster faster(3.0);
        ASSERT_TRUE(
            player.RunUntil([&] { return game.cookingTimerRunning && game.playEnabled && !game.fading; }, 8.0))
            << player.State();
    }
    ASSERT_EQ(game.tableFoods.size(), 1u);
    player.Screenshot("day_two_skewers_started");
    ASSERT_EQ(KitchenRecords(player), "") << "the skewer recipe";
}

// The raw meat from the ingredients table to the chopping table, and chopped
// to the barbecue table, where A lays it on the first plate and the view
// turns to the table.
void ToTheBarbecueTable(Player& player)
{
    GameController& game = GameController::Instance();
    const auto* hands = ScriptOn<PlayerFrontHandsBehaviour>(PlayerChild("PlayerFrontHands"));
    ASSERT_NE(hands, nullptr);
    const Entity* meat = game.tableFoods.front().Get<Entity>();
    ASSERT_NE(meat, nullptr);
    const Vec3 at = meat->GetComponent<Transform>()->trans_;
    const auto near = [&] {
        const auto [px, pz] = player.Where();
        return !hands->targetItem.IsNull() || (pz > -68.0f && std::abs(px - at.x) < 12.0f);
    };
    player.WalkPath({{at.x, -140}, {at.x, 33}}, near, 10.0, 30.0f);
    // On towards the meat until the hands over it light it up.
    {
        Walk walk(player);
        for (int frame = 0; frame < 2 * Player::kFramesPerSecond && hands->targetItem.IsNull() &&
                            walk.StepTowards(at.x, at.z, 5.0f);
             ++frame)
            player.Frame();
    }
    ASSERT_TRUE(player.RunUntil([&] { return !hands->targetItem.IsNull(); }, 1.0))
        << player.State() << "; the meat at " << at.x << ", " << at.z;
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([] { return !CarriedFood().empty(); }, 2.0)) << player.State();
    const std::string raw = CarriedFood();
    player.Screenshot("day_two_meat_taken");

    // Raw meat is refused at the barbecue: it is chopped first. A puts it on
    // the board; E gives the chopper, whose blows (the right button) come
    // slowly enough that its charge bar never fills.
    ASSERT_TRUE(player.WalkPath({{-120, -250}, {-200, -300}, {-200, -440}},
                                FrontPromptOf("AreaName_ChoppingArea.dds"), 15.0, 40.0f))
        << player.State();
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return game.uiState == "ChoppingTableCamera" && !game.fading; }, 3.0))
        << player.State();
    ASSERT_EQ(CarriedFood(), "");
    for (int i = 0; i < 3 && game.choppingTool != HandTools::Chopper; ++i)
        player.Tap(kTool);
    ASSERT_EQ(game.choppingTool, HandTools::Chopper);
    for (int blow = 0; blow < 14 && CarriedFood().empty(); ++blow)
    {
        player.MouseButton(true, true);
        player.Frames(3);
        player.MouseButton(true, false);
        player.Seconds(0.5);
        if (blow == 2)
            player.Screenshot("day_two_chopping");
    }
    ASSERT_EQ(CarriedFood(), "Chopped " + raw) << player.State();
    player.Tap(kBack);
    ASSERT_TRUE(player.RunUntil([&] { return game.uiState == "PlayerCamera" && !game.fading; }, 3.0))
        << player.State();
    const std::string carried = CarriedFood();
    ASSERT_EQ(KitchenRecords(player), "") << "the chopping";

    ASSERT_TRUE(player.WalkPath({{-50, -250}, {260, -75}, {380, -75}}, FrontPromptOf("AreaName_BBQ.dds"), 15.0,
                                40.0f))
        << player.State();
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return game.uiState == "BBQTableCamera" && !game.fading; }, 3.0))
        << player.State();
    EXPECT_EQ(CarriedFood(), "");
    const auto* plate = ScriptOn<SpawnPointBehaviour>(FirstTagged("BBQPlate2"));
    ASSERT_NE(plate, nullptr);
    ASSERT_TRUE(player.RunUntil([&] { return !plate->isEmpty; }, 2.0)) << "nothing on the first plate";
    player.Seconds(0.5);
    ASSERT_FALSE(plate->isEmpty) << "the " << carried << " left the plate";
    player.Screenshot("day_two_barbecue_table");
    ASSERT_EQ(KitchenRecords(player), "") << "the barbecue table";
}

// Up takes a piece from the first plate into the left hand; A while the
// marker runs through the bar's middle puts it on the table's skewer. Four
// pieces fill a skewer, which goes on the fire; four skewers make the dish.
void FillTheSkewers(Player& player)
{
    GameController& game = GameController::Instance();
    Entity* leftHand = Named("BBQTableLH");
    ASSERT_NE(leftHand, nullptr);
    const auto* shared = ScriptOn<HandBehaviour>(Named("BBQTableRH"));
    ASSERT_NE(shared, nullptr);
    Transform* marker = GameDetail::ComponentOf<Transform>(FirstTagged("BBQChargeBar"));
    ASSERT_NE(marker, nullptr);
    const float step = 500.0f / Player::kFramesPerSecond;
    for (int piece = 0; piece < 4 * game.maxSkewerPieces; ++piece)
    {
        player.Tap(kPlateUp);
        ASSERT_EQ(GameDetail::ChildrenOf(leftHand).size(), 2u) << "piece " << piece << "; " << player.State();
        // The press counts in the frame after it, when the marker has moved on once more.
        bool pressed = false;
        for (int frame = 0; frame < 4 * Player::kFramesPerSecond && !pressed; ++frame)
        {
            const float next = marker->trans_.x + static_cast<float>(shared->markerDirection) * step;
            if (next > -40.0f && next < 45.0f)
            {
                player.KeyDown(kConfirm);
                player.Frame();
                player.KeyUp(kConfirm);
                pressed = true;
            }
            player.Frame();
        }
        ASSERT_TRUE(pressed);
        player.Frame();
        ASSERT_EQ(shared->stunTime, 0.0f) << "piece " << piece << " missed the bar's middle";
        if (piece == 1)
            player.Screenshot("day_two_skewering");
        ASSERT_EQ(game.skewerCount, (piece + 1) / 4) << "piece " << piece;
    }
    EXPECT_EQ(game.bbqFoods.size(), 4u);
    player.Screenshot("day_two_skewers_on_the_fire");
    ASSERT_EQ(KitchenRecords(player), "") << "the skewers";
}

// How far a skewer's pieces are through their cooking time, on the mean
// (1 is done); -1 for one no longer on the fire.
float Doneness(const Handle& skewer)
{
    Entity* e = skewer.Get<Entity>();
    if (!e || e->GetComponent<Transform>()->trans_.y >= 900.0f)
        return -1.0f;
    float sum = 0.0f;
    int pieces = 0;
    for (const Handle& h : GameDetail::ChildrenOf(e))
        if (const FoodBehaviour* food = GameDetail::ScriptOf<FoodBehaviour>(h.Get<Entity>()))
        {
            sum += food->cookedTime / food->perfectCookingDuration;
            ++pieces;
        }
    return pieces > 0 ? sum / static_cast<float>(pieces) : -1.0f;
}

// The skewers grill; the right hand, moved along the fire with the mouse,
// takes each off with X once its pieces are done, the first one laid on
// first, and the last one has the dish rated well.
void GrillAndServe(Player& player, const std::string& recipe)
{
    GameController& game = GameController::Instance();
    Transform* hand = GameDetail::ComponentOf<Transform>(Named("BBQTableRH"));
    ASSERT_NE(hand, nullptr);
    const UIRenderer* finish = GameDetail::ComponentOf<UIRenderer>(FirstTagged("XToFinish"));
    ASSERT_NE(finish, nullptr);
    for (int skewer = 0; skewer < game.maxSkewerPieces; ++skewer)
    {
        ASSERT_FALSE(game.bbqFoods.empty());
        const int before = game.skewersFinished;
        // The skewer on the fire the longest.
        Handle target;
        float done = -1.0f;
        for (const Handle& h : game.bbqFoods)
            if (const float d = Doneness(h); d > done)
            {
                target = h;
                done = d;
            }
        ASSERT_GE(done, 0.0f) << "skewer " << skewer;
        const float z = target.Get<Entity>()->GetComponent<Transform>()->trans_.z;
        for (int frame = 0; frame < 4 * Player::kFramesPerSecond && std::abs(z - hand->trans_.z) > 3.0f; ++frame)
        {
            const int dx = static_cast<int>(std::clamp((z - hand->trans_.z) * 3.0f, -60.0f, 60.0f));
            player.MouseMove(dx != 0 ? dx : (z > hand->trans_.z ? 1 : -1), 0);
            player.Frame();
        }
        {
            // The pieces only cook meanwhile.
            const Faster faster(3.0);
            ASSERT_TRUE(player.RunUntil([&] { return Doneness(target) >= 1.0f; }, 30.0))
                << "skewer " << skewer << " does not cook: " << Doneness(target) << " of its time";
        }
        if (skewer == 0)
            player.Screenshot("day_two_skewers_grilled");
        player.Frames(2);
        ASSERT_TRUE(finish->m_active) << "the hand at z " << hand->trans_.z << " does not reach the skewer at " << z;
        player.Tap(kFinish);
        // The last one rates the dish, which starts the count again.
        if (!game.cookingActive)
            break;
        // Between two skewers the hand touches both: X takes both off.
        ASSERT_GT(game.skewersFinished, before) << "skewer " << skewer;
        skewer = game.skewersFinished - 1;
    }
    ASSERT_TRUE(player.RunUntil([&] { return game.uiState == "RecipeResult" && !game.fading; }, 5.0))
        << player.State();
    Watch(player, 2.0);
    player.Screenshot("day_two_skewers_rated");
    const auto best = game.UserRecipes.find(RecipePosition(recipe));
    ASSERT_NE(best, game.UserRecipes.end()) << Progress();
    // Every skewer taken off at its time: a well cooked dish.
    EXPECT_GE(best->second.Stars, 3) << Progress();
    EXPECT_GT(best->second.Price, 0);
    EXPECT_FALSE(game.cookingActive);
    ASSERT_EQ(KitchenRecords(player), "") << "the rating";
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return game.uiState == "PlayerCamera" && game.playEnabled && !game.fading; }, 5.0))
        << player.State();
    // Back to where the day began, clear of the stations.
    ASSERT_TRUE(player.WalkPath({{250, 100}, {374, 260}},
                                [&] {
                                    const auto [x, z] = player.Where();
                                    return std::abs(x - 374.0f) < 40.0f && std::abs(z - 260.0f) < 40.0f;
                                },
                                15.0, 40.0f))
        << player.State();
    ASSERT_EQ(KitchenRecords(player), "") << "after the rating";
}

// A skewer recipe from the shelf to its rating at the barbecue.
void CookOnTheBarbecue(Player& player)
{
    const std::string recipe = "ChickenSkewer";
    ASSERT_NO_FATAL_FAILURE(StartTheSkewers(player, recipe));
    ASSERT_NO_FATAL_FAILURE(ToTheBarbecueTable(player));
    ASSERT_NO_FATAL_FAILURE(FillTheSkewers(player));
    ASSERT_NO_FATAL_FAILURE(GrillAndServe(player, recipe));
}

// From the kitchen through the farm to the town, and from the restaurant's
// door to its menu board.
void ToTheCounter(Player& player)
{
    GameController& game = GameController::Instance();
    ASSERT_NO_FATAL_FAILURE(FromTheKitchenToTheTown(player));
    Walk walk(player);
    {
        const Faster faster(2.0);
        ASSERT_TRUE(walk.Through({{-1950.0f, -1400.0f}}, 40.0, 40.0f)) << Walk::Where() << "; " << player.State();
    }
    // On up to the board, which stops the player with the front in its zone.
    PlayerShopBehaviour* board = MenuBoard();
    ASSERT_NE(board, nullptr);
    const auto atTheBoard = [&] { return board->menuState == 0 && player.Where().first > -1800.0f; };
    for (int i = 0; i < 60 && !atTheBoard() && walk.StepTowards(-1700.0f, -1400.0f, 1.0f); ++i)
        player.Frame();
    walk.Stop();
    player.Screenshot("day_two_at_the_counter");
    ASSERT_EQ(game.uiState, "ExteriorPlayerCamera");
    ASSERT_NE(MenuBoard(), nullptr);
    ASSERT_EQ(MenuBoard()->menuState, 0) << Walk::Where();
    ASSERT_EQ(player.NewErrorRecords(), "") << "to the counter";
}

// A at the counter opens the board; unless it lists `recipe` already, the
// first slot gets it from the picker; B closes the board and the chefs cook
// what it lists.
void SetTheMenu(Player& player, int recipe)
{
    GameController& game = GameController::Instance();
    PlayerShopBehaviour* board = MenuBoard();
    ASSERT_NE(board, nullptr);
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return board->menuState == 1 && !game.fading; }, 5.0)) << player.State();
    player.Seconds(0.5);
    EXPECT_FALSE(game.playEnabled);
    EXPECT_EQ(board->selectedSlot, 0);
    player.Screenshot("day_two_menu_board");

    // A dish set on an earlier day stays on the board, and the picker
    // offers only the dishes that are not: then the board is closed as it is.
    const bool listed =
        std::find(game.ShopRecipeList.begin(), game.ShopRecipeList.end(), recipe) != game.ShopRecipeList.end();
    if (!listed)
    {
        player.Tap(kConfirm);
        ASSERT_EQ(board->menuState, 2);
        const auto at = std::find(board->pickerRecipes.begin(), board->pickerRecipes.end(), recipe);
        ASSERT_NE(at, board->pickerRecipes.end()) << "the dish is not offered";
        const int position = static_cast<int>(at - board->pickerRecipes.begin());
        for (int i = 0; i < position % 4; ++i)
            player.Tap(kStickRight);
        for (int i = 0; i < position / 4; ++i)
            player.Tap(kStickDown);
        ASSERT_EQ(board->pickerCursor, position);
        player.Screenshot("day_two_menu_picker");
        player.Tap(kConfirm);
        ASSERT_EQ(board->menuState, 1);
        ASSERT_FALSE(game.ShopRecipeList.empty());
        EXPECT_EQ(game.ShopRecipeList[0], recipe);
    }
    ASSERT_FALSE(game.ShopRecipeList.empty());
    EXPECT_NE(std::find(game.ShopRecipeList.begin(), game.ShopRecipeList.end(), recipe), game.ShopRecipeList.end());
    player.Screenshot("day_two_menu_set");

    player.Tap(kBack);
    ASSERT_TRUE(player.RunUntil([&] { return board->menuState == 0 && !game.fading && game.playEnabled; }, 5.0))
        << player.State();
    EXPECT_EQ(game.uiState, "ExteriorPlayerCamera");
    ASSERT_EQ(player.NewErrorRecords(), "") << "the menu board";
}

// The restaurant opens at ten: customers come, queue and buy the dish.
void ServeTheCustomers(Player& player, int recipe)
{
    GameController& game = GameController::Instance();
    const int price = game.UserRecipes.at(recipe).Price;
    ASSERT_GT(price, 0);
    const int money = game.Money;
    const int earned = game.todayEarnings;
    // The clock runs one minute a frame at most: three times as fast is the
    // most it gives.
    const Faster faster(3.0);
    ASSERT_TRUE(player.RunUntil([&] { return game.hour >= 10; }, 400.0)) << player.State();
    EXPECT_TRUE(game.clockRunning);
    ASSERT_TRUE(player.RunUntil([&] { return !NPCManager::Instance().customers.empty(); }, 60.0))
        << "no customers by " << game.hour << ":" << game.minute;
    player.Screenshot("day_two_customers");
    constexpr int kServed = 2;
    ASSERT_TRUE(player.RunUntil([&] { return game.todayEarnings - earned >= kServed * price; }, 400.0))
        << "served " << (game.todayEarnings - earned) / price << " by " << game.hour << ":" << game.minute;
    EXPECT_EQ((game.todayEarnings - earned) % price, 0) << "every sale is the dish on the menu";
    EXPECT_EQ(game.Money - money, game.todayEarnings - earned);
    player.Screenshot("day_two_customers_served");
    ASSERT_EQ(player.NewErrorRecords(), "") << "the customers";
}

// Home through the restaurant's door; the restaurant sells on while the
// player is in the kitchen; then to bed, where the rest of the business day
// is sold at once.
void ToTheEndOfTheDay(Player& player)
{
    GameController& game = GameController::Instance();
    {
        const Faster faster(2.0);
        Walk walk(player);
        walk.Through({{-1750.0f, -1450.0f}, {-1620.0f, -1550.0f}}, 20.0, 40.0f);
    }
    // The evening's customers crowd the door: they can stop the player short
    // of it or push it past, out of reach of its prompt. Like a player, step
    // back to the door and press again.
    for (int attempt = 0; attempt < 4 && !player.Entering("Interior"); ++attempt)
    {
        {
            Walk walk(player);
            walk.To(-1620.0f, -1620.0f, 6.0, 20.0f);
            walk.Face(-1460.0f, -1650.0f);
        }
        player.Seconds(0.3);
        player.Tap(kConfirm);
        player.RunUntil([&] { return player.Entering("Interior"); }, 1.5);
    }
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "Interior" && !game.fading; }, 10.0))
        << Walk::Where() << "; " << player.State();
    EXPECT_EQ(game.uiState, "PlayerCamera");
    player.Screenshot("day_two_home");
    ASSERT_EQ(player.NewErrorRecords(), "") << "home";

    // The restaurant sells while the player is away, a dish each time its
    // cooking time passes for the restaurant's chefs, until it closes.
    const int money = game.Money;
    const int hour = game.hour;
    {
        const Faster faster(3.0);
        ASSERT_TRUE(player.RunUntil([&] { return game.Money > money || game.hour >= 21; }, 400.0))
            << player.State();
    }
    if (hour < 18)
    {
        EXPECT_GT(game.Money, money) << "no sales while away, from " << hour << ":00";
    }
    EXPECT_EQ(game.uiState, "PlayerCamera");
    player.Screenshot("day_two_evening");
    ASSERT_EQ(player.NewErrorRecords(), "") << "the evening";
    ASSERT_NO_FATAL_FAILURE(NewGame::ToBedAndTheNextMorning(player));
}
} // namespace

void PlayTheDay(Player& player)
{
    GameController& game = GameController::Instance();
    ASSERT_EQ(player.LevelName(), "Interior") << player.State();
    ASSERT_EQ(game.uiState, "PlayerCamera") << player.State();
    ASSERT_GE(game.DaysPassed, 2);
    ASSERT_GE(game.Progression, 15u);
    const int day = game.DaysPassed;
    const int morningMoney = game.Money;

    ASSERT_NO_FATAL_FAILURE(UnlockTheBarbecue(player));
    ASSERT_NO_FATAL_FAILURE(CookOnTheBarbecue(player));
    ASSERT_NO_FATAL_FAILURE(River::CatchAFish(player));
    const int dish = BestDish();
    ASSERT_GE(dish, 0) << Progress();

    ASSERT_NO_FATAL_FAILURE(ToTheCounter(player));
    ASSERT_NO_FATAL_FAILURE(SetTheMenu(player, dish));
    ASSERT_NO_FATAL_FAILURE(ServeTheCustomers(player, dish));
    ASSERT_NO_FATAL_FAILURE(ToTheEndOfTheDay(player));

    EXPECT_EQ(game.DaysPassed, day + 1);
    EXPECT_GT(game.Money, morningMoney);
    EXPECT_NE(std::find(game.ShopRecipeList.begin(), game.ShopRecipeList.end(), dish), game.ShopRecipeList.end());
}
} // namespace DayTwo
