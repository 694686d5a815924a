/*
 * Sells dishes and follows the effects: money and earnings, the restaurant's level tracker, and
 * the town milestones that unlock recipes and objects. A sale adds its price before the milestone
 * is tested, so the tests set the money just under a limit and let the price carry it over or not.
 * Which limit applies depends on pendingTownLevel, so that stage has to be set before selling.
 */
#include <algorithm>

#include "tests/game/GameFixture.h"

namespace
{
using SalesTest = GameTest;

TEST_F(SalesTest, TrackerLevelsAtItsThresholdsAndNeverReachesTheLast)
{
    LevelTracker restaurant;
    restaurant.thresholds = &Thresholds()[2];
    // The sales figures are running totals, so the rows must stay in ascending order. Levels rise
    // exactly at 30, 80 and 150, while reaching 240 changes nothing and experience keeps counting.
    const struct
    {
        unsigned sales, level;
    } steps[] = {{29, 1}, {30, 2}, {79, 2}, {80, 3}, {149, 3}, {150, 4}, {240, 4}, {500, 4}};
    unsigned done = 0;
    for (const auto& step : steps)
    {
        while (done < step.sales)
        {
            restaurant.AddExp();
            ++done;
        }
        EXPECT_EQ(restaurant.Level, step.level) << step.sales;
        EXPECT_EQ(restaurant.Exp, step.sales);
    }
}

TEST_F(SalesTest, TrackerWithoutThresholdsOrAtLevelZero)
{
    // Without a threshold table the tracker still counts experience, but its level stays at 1.
    LevelTracker none;
    for (int i = 0; i < 100; ++i)
        none.AddExp();
    EXPECT_EQ(none.Level, 1u);
    EXPECT_EQ(none.Exp, 100u);

    LevelTracker edited;
    edited.thresholds = &Thresholds()[2];
    edited.Level = 0;
    edited.AddExp();
    EXPECT_EQ(edited.Level, 1u) << "a Level of 0 counts as 1";
}

TEST_F(SalesTest, SaleBooksMoneyEarningsAndTheRestaurantTracker)
{
    GameController& game = Game();
    UserRecipe dish;
    dish.Price = 25;
    EXPECT_TRUE(dish.Sell(false));
    // The game starts with 15, so a sale at 25 makes 40.
    EXPECT_EQ(game.Money, 40);
    EXPECT_EQ(game.todayEarnings, 25);
    // A sale gives experience to entry 2 alone, one point per dish whatever its price.
    EXPECT_EQ(game.ShopLevels[2].Exp, 1u);
    EXPECT_EQ(game.ShopLevels[0].Exp, 0u);
    EXPECT_EQ(game.ShopLevels[1].Exp, 0u);
    EXPECT_EQ(game.pendingTownLevel, 1);
}

// The stage-1 milestone fires strictly above 450, on the money after the sale.
TEST_F(SalesTest, FirstMilestoneAtJustUnderAndJustOver450)
{
    // 440 + 10 lands exactly on 450 and does not fire; 440 + 11 does. The last row sells for
    // nothing, showing that the total counts and not the amount gained.
    const struct
    {
        int before, price;
        bool fires;
    } cases[] = {{440, 10, false}, {440, 11, true}, {449, 1, false}, {440, 20, true}, {451, 0, true}};
    for (const auto& c : cases)
    {
        SetUp();
        GameController& game = Game();
        game.Money = c.before;
        UserRecipe dish;
        dish.Price = c.price;
        dish.Sell(false);
        EXPECT_EQ(game.pendingTownLevel, c.fires ? 2 : 1) << c.before << "+" << c.price;
        EXPECT_EQ(game.UnlockedObjectList[2], c.fires);
        EXPECT_EQ(Unlocked("SweetSourMincedChicken"), c.fires);
        EXPECT_EQ(game.phoneNotification, c.fires);
        if (c.fires)
            EXPECT_EQ(game.popupQueue.front(), "Unlock_Condiment.dds");
        EXPECT_FALSE(Unlocked("PimbrelDelight")) << "the stage-3 test of the same sale does not fire";
        TearDown();
    }
}

TEST_F(SalesTest, CondimentPopupOnlyWhenTheFlagWasClear)
{
    GameController& game = Game();
    // The stage still advances when the object is already unlocked; just the popup is left out, so
    // the player is not told twice.
    game.UnlockedObjectList[2] = true;
    game.Money = 460;
    UserRecipe dish;
    dish.Sell(false);
    EXPECT_EQ(game.pendingTownLevel, 2);
    EXPECT_EQ(std::count(game.popupQueue.begin(), game.popupQueue.end(), "Unlock_Condiment.dds"), 0);

    // At stage 2 another sale above 450 only books the sale.
    const std::vector<std::string> popups = game.popupQueue;
    dish.Price = 5;
    dish.Sell(false);
    EXPECT_EQ(game.pendingTownLevel, 2);
    EXPECT_EQ(game.popupQueue, popups);
    EXPECT_EQ(game.ShopLevels[2].Exp, 2u);
}

TEST_F(SalesTest, ThirdMilestoneAtJustUnderAndJustOver1350)
{
    // The limit is strict again: 1340 + 10 is exactly 1350 and leaves the stage at 3, while 1341 +
    // 10 would pass it.
    const struct
    {
        int before, price;
        bool fires;
    } cases[] = {{1340, 10, false}, {1340, 11, true}, {1349, 1, false}, {2000, 1, true}};
    for (const auto& c : cases)
    {
        SetUp();
        GameController& game = Game();
        game.pendingTownLevel = 3;
        game.Money = c.before;
        UserRecipe dish;
        dish.Price = c.price;
        dish.Sell(false);
        EXPECT_EQ(game.pendingTownLevel, c.fires ? 4 : 3) << c.before << "+" << c.price;
        for (const char* recipe : {"PimbrelDelight", "GingerFish", "SweetSourFish"})
            EXPECT_EQ(Unlocked(recipe), c.fires) << recipe;
        EXPECT_EQ(game.UnlockedObjectList[0], c.fires) << "skewers";
        EXPECT_FALSE(game.UnlockedObjectList[1]) << "fishing opens with the stock key only";
        // One step from the stage-4 plan and one from the milestone itself.
        EXPECT_EQ(game.ShopLevels[0].Exp, c.fires ? 2u : 0u);
        // Two steps take entry 0 from level 1 to level 3, one level per step.
        EXPECT_EQ(game.ShopLevels[0].Level, c.fires ? 3u : 1u);
        TearDown();
    }
}

TEST_F(SalesTest, NoMilestoneAtStageFive)
{
    GameController& game = Game();
    game.pendingTownLevel = 5;
    // The money is far above both 450 and 1350, so only the stage can be what keeps the milestones
    // from firing.
    game.Money = 5000;
    UserRecipe dish;
    dish.Price = 10;
    dish.Sell(false);
    EXPECT_EQ(game.pendingTownLevel, 5);
    EXPECT_TRUE(game.popupQueue.empty());
}
} // namespace
