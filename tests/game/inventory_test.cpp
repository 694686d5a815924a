/*
 * Tests the food stock the game controller keeps: adding, taking, asking, listing what a recipe
 * lacks, and the debug grant that fills it. Entries are keyed by food and rating, and several
 * tests rely on the exact number of entries to show that nothing was added or left behind. Refused
 * calls leave the stock alone and write to the log, which NewLog reads back.
 */
#include <algorithm>

#include "Engine/Physics/ColliderComponent.h"
#include "tests/game/GameFixture.h"

using namespace GameTestData;

namespace
{
class InventoryTest : public GameTest
{};

TEST_F(InventoryTest, AddingMergesEqualKeysAndKeepsRatingsApart)
{
    GameController& game = Game();
    game.AddToInventory(Key(Onion, 3), 2);
    game.AddToInventory(Key(Onion, 3), 3);
    game.AddToInventory(Key(Onion, 4), 1);
    // Archetype and Count take no part in comparing keys, so this lands on the existing entry: 2 +
    // 3 + 1 = 6.
    FIDWithRating sameFoodOtherArchetype = Key(Onion, 3);
    sameFoodOtherArchetype.FID.Archetype = "Other";
    sameFoodOtherArchetype.FID.Count = 9;
    game.AddToInventory(sameFoodOtherArchetype, 1);
    ASSERT_EQ(game.Inventory.size(), 2u);
    EXPECT_EQ(game.Inventory.at(Key(Onion, 3)), 6);
    EXPECT_EQ(game.Inventory.at(Key(Onion, 4)), 1);
}

TEST_F(InventoryTest, CountsOfZeroOrLessAreRefused)
{
    GameController& game = Game();
    game.AddToInventory(Key(Onion, 3), 2);
    // A negative count must not work as a removal: the 2 onions stay. Each of the three refused
    // calls logs one message.
    game.AddToInventory(Key(Onion, 3), -5);
    game.AddToInventory(Key(Chicken, 1), 0);
    game.AddToInventory(Key(Chicken, 1), -1);
    ASSERT_EQ(game.Inventory.size(), 1u);
    EXPECT_EQ(game.Inventory.at(Key(Onion, 3)), 2);
    EXPECT_EQ(NewLog().size(), 3u);
    EXPECT_FALSE(game.HasInInventory(Key(Chicken, 1), 1));
}

TEST_F(InventoryTest, TakingRemovesAnEmptiedEntryAndRefusesTooMuch)
{
    GameController& game = Game();
    game.AddToInventory(Key(Onion, 3), 5);
    // Taking 6 of 5 is refused as a whole, not cut down to what is there.
    game.TakeFromInventory(Key(Onion, 3), 6);
    EXPECT_EQ(game.Inventory.at(Key(Onion, 3)), 5);
    game.TakeFromInventory(Key(Chicken, 3), 1);
    game.TakeFromInventory(Key(Onion, 3), 2);
    EXPECT_EQ(game.Inventory.at(Key(Onion, 3)), 3);
    game.TakeFromInventory(Key(Onion, 3), 3);
    EXPECT_TRUE(game.Inventory.empty());
    // The two refusals are logged in call order, and the takes that succeed log nothing.
    EXPECT_EQ(NewLog(), (std::vector<std::string>{"Not enough food in inventory", "food not found in inventory"}));
}

// Looking at the stock must never add entries to it.
TEST_F(InventoryTest, ReadsNeverInsertEntries)
{
    GameController& game = Game();
    game.AddToInventory(Key(Onion, 3), 2);
    game.AddToInventory(Key(Onion, 4), 2);
    EXPECT_TRUE(game.HasInInventory(Key(Onion, 3), 2));
    EXPECT_FALSE(game.HasInInventory(Key(Onion, 3), 3));
    EXPECT_FALSE(game.HasInInventory(Key(Onion, 5), 1));
    // Asking for zero of a food that is not in stock still answers false.
    EXPECT_FALSE(game.HasInInventory(Key(Beef, 1), 0));
    // HasFood ignores the rating but needs one entry that is large enough: 2 + 2 onions are held,
    // yet 3 are not found.
    FoodID onion = Key(Onion, 0).FID;
    EXPECT_TRUE(game.HasFood(onion, 2));
    EXPECT_FALSE(game.HasFood(onion, 3)) << "counts of different ratings are not added";
    EXPECT_FALSE(game.HasFood(Key(Beef, 0).FID, 1));
    EXPECT_EQ(game.Inventory.size(), 2u);
}

TEST_F(InventoryTest, MissingIngredientsAreListedOnePerLine)
{
    GameController& game = Game();
    const Recipe recipe = FoodSystemDatabase::Recipes()[1]; // raw onion, raw chicken
    std::string text = "unchanged";
    EXPECT_FALSE(game.ListMissingIngredients(text, recipe));
    EXPECT_EQ(text, "` - Onion` - Chicken");

    // Ratings do not matter to a recipe, so an onion of 2 and a chicken of 5 satisfy it. The text
    // is written only when something is missing.
    game.AddToInventory(Key(Onion, 2), 1);
    game.AddToInventory(Key(Chicken, 5), 1);
    text = "unchanged";
    EXPECT_TRUE(game.ListMissingIngredients(text, recipe));
    EXPECT_EQ(text, "unchanged");

    Recipe twice = recipe;
    // Inputs are positions in FoodIDs, and a repeated one is listed again for each use.
    twice.Inputs = {1, 1, 99};
    game.Inventory.clear();
    EXPECT_FALSE(game.ListMissingIngredients(text, twice));
    EXPECT_EQ(text, "` - Chicken` - Chicken` - ") << "a position outside FoodIDs names no food";
}

TEST_F(InventoryTest, MenuCountSkipsFreeSlots)
{
    GameController& game = Game();
    // A 0 in the menu marks a free slot, so three of these five count.
    game.ShopRecipeList = {0, 1, 0, 2, 3};
    EXPECT_EQ(game.CountMenuRecipes(), 3);
    game.ShopRecipeList.clear();
    EXPECT_EQ(game.CountMenuRecipes(), 0);
}

TEST_F(InventoryTest, DebugStockGivesEveryRawFoodAndUnlocksEverything)
{
    GameController& game = Game();
    Entity* block = Make("Block", {"LevelBlock"});
    block->AddComponent<ColliderComponent>()->active = true;
    // Recipe 2 is already unlocked and the grant runs three times, so a recipe added without a
    // check would show up twice below.
    game.UnlockedRecipeList = {2};
    for (int i = 0; i < 3; ++i)
        game.GrantDebugStock();

    EXPECT_EQ(game.Inventory.size(), 35u);
    for (int base = Onion; base <= Fish; ++base)
        for (int rating = 1; rating <= 5; ++rating)
            EXPECT_EQ(game.Inventory.at(Key(base, rating)), 3) << base << " " << rating;
    std::vector<int> unlocked = game.UnlockedRecipeList;
    std::sort(unlocked.begin(), unlocked.end());
    EXPECT_EQ(unlocked, (std::vector<int>{1, 2, 3, 4, 5, 6, 7})) << "every recipe but Empty, once";
    EXPECT_TRUE(game.UnlockedObjectList[0] && game.UnlockedObjectList[1] && game.UnlockedObjectList[2]);
    // The grant also switches off the colliders of entities tagged LevelBlock.
    EXPECT_FALSE(block->GetComponent<ColliderComponent>()->active);
}
} // namespace
