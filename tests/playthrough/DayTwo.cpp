#include "tests/playthrough/DayTwo.h"

#include <gtest/gtest.h>
#include <algorithm>

#include "Engine/Core/Application.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Platform/Win32Types.h"
#include "Engine/Scripts/PlayerShopBehaviour.h"
#include "Game/FoodSystemDatabase.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"
#include "Game/NPCManager.h"
#include "tests/playthrough/LaterPhases.h"
#include "tests/playthrough/NewGame.h"
#include "tests/playthrough/River.h"
#include "tests/playthrough/Walk.h"

namespace DayTwo
{
namespace
{
using namespace LaterPhases;

Entity* Named(const std::string& name)
{
    Level* level = Application::Instance().m_currentLevel;
    if (!level)
        return nullptr;
    for (Scene& scene : level->scenes)
        if (Entity* e = scene.FindEntityByName(name).Get<Entity>())
            return e;
    return nullptr;
}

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
    player.Seconds(1.0);
    player.Screenshot("day_two_barbecue_unlocked");
    ASSERT_EQ(player.NewErrorRecords(), "") << "the stage key";
}

// From the kitchen through the farm to the town, and along the town's west
// side to the restaurant's counter.
void ToTheCounter(Player& player)
{
    GameController& game = GameController::Instance();
    ASSERT_NO_FATAL_FAILURE(FromTheKitchenToTheTown(player));
    Walk walk(player);
    {
        const Faster faster(2.0);
        ASSERT_TRUE(walk.Through({{-1700.0f, -331.0f}, {-1100.0f, -800.0f}, {-740.0f, -1060.0f}}, 40.0, 40.0f))
            << Walk::Where() << "; " << player.State();
    }
    // On towards the counter until its prompt shows.
    PlayerShopBehaviour* board = MenuBoard();
    ASSERT_NE(board, nullptr);
    for (int i = 0; i < 40 && board->menuState != 0 && walk.StepTowards(-740.0f, -1400.0f, 1.0f); ++i)
        player.Frame();
    walk.Stop();
    player.Seconds(0.5);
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
        ASSERT_TRUE(walk.Through({{-760.0f, -1100.0f}, {-1150.0f, -1150.0f}, {-1230.0f, -1230.0f}}, 20.0, 40.0f))
            << Walk::Where();
        walk.Face(-1300.0f, -1300.0f);
    }
    player.Seconds(0.3);
    player.Tap(kConfirm);
    ASSERT_TRUE(player.RunUntil([&] { return player.LevelName() == "Interior" && !game.fading; }, 10.0))
        << Walk::Where() << "; " << player.State();
    player.Seconds(0.5);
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
