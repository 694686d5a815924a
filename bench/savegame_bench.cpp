// Saving and loading a large game: 1,000 inventory entries and 100 cooked recipes.
#include <benchmark/benchmark.h>
#include <string>

#include "Game/FoodSystemDatabase.h"
#include "Game/GameController.h"
#include "tests/support/TempFolder.h"

namespace
{
// Times SaveGame and LoadGame on a game of known size. Both benchmarks enter a temporary folder,
// fill the food database and then the game, in that order, because the inventory's keys are copied
// from the database's foods.
constexpr int Foods = 200; // x 5 ratings = 1,000 inventory entries
// Inside FillDatabase the bare name means this constant, which is why the database's function of
// the same name is called there by its full name.
constexpr int Recipes = 100;

void FillDatabase()
{
    using namespace FoodSystemDatabase;
    // The tables outlive a call, so without clearing them a second fill would double the entries.
    FoodBases().clear();
    FoodIDs().clear();
    FoodIDNames().clear();
    FoodPreps() = {"None"};
    CookingMethods() = {"None"};
    Dimensions() = {"Sweet", "Salty", "Spicy"};
    for (int i = 0; i < Foods; ++i)
    {
        FoodBases().push_back("Food" + std::to_string(i));
        FoodIDs().push_back(FoodID{i, 0, 0, "Food" + std::to_string(i), 1});
        FoodIDNames().push_back("Food" + std::to_string(i));
    }
    ::FoodSystemDatabase::Recipes().clear();
    RecipeNames().clear();
    for (int i = 0; i < Recipes; ++i)
    {
        Recipe recipe;
        recipe.Name = "Dish" + std::to_string(i);
        ::FoodSystemDatabase::Recipes().push_back(recipe);
        RecipeNames().push_back(recipe.Name);
    }
}

void FillGame(GameController& game)
{
    const auto& foods = FoodSystemDatabase::FoodIDs();
    // Amounts are never 0: food 0 at rating 1 gets 1, food 199 at rating 5 gets 204.
    for (int i = 0; i < Foods; ++i)
        for (int rating = 1; rating <= 5; ++rating)
            game.Inventory[FIDWithRating{foods[static_cast<std::size_t>(i)], rating}] = i + rating;
    for (int r = 0; r < Recipes; ++r)
    {
        UserRecipe dish;
        dish.FinalStats = DimensionVector(3);
        dish.FinalStats[1] = 0.5f;
        dish.Time = 30.0f + static_cast<float>(r);
        dish.Rating = 0.6f;
        dish.Price = 20 + r;
        game.UserRecipes[r] = dish;
        game.UnlockedRecipeList.push_back(r);
    }
    game.ShopRecipeList = {0, 1, 2, 3, 4};
}
} // namespace

static void BM_SaveLargeGame(benchmark::State& state)
{
    TempFolder folder("bench_save", TempFolder::Enter);
    FillDatabase();
    GameController game;
    FillGame(game);
    for (auto _ : state)
        game.SaveGame();
    // Each save counts as 200 x 5 + 100 = 1,100 items.
    state.SetItemsProcessed(state.iterations() * (Foods * 5 + Recipes));
}
BENCHMARK(BM_SaveLargeGame)->Unit(benchmark::kMillisecond);

static void BM_LoadLargeGame(benchmark::State& state)
{
    TempFolder folder("bench_load", TempFolder::Enter);
    FillDatabase();
    {
        // The writing game is destroyed before timing starts; each iteration then loads into a new
        // one.
        GameController game;
        FillGame(game);
        game.SaveGame();
    }
    for (auto _ : state)
    {
        GameController game;
        game.LoadGame();
        benchmark::DoNotOptimize(game.Inventory.size());
        // Without this check a load that read nothing would pass for a fast one. It compares the
        // counts, 1,000 and 100, not the contents.
        if (game.Inventory.size() != Foods * 5 || game.UserRecipes.size() != Recipes)
            state.SkipWithError("the save did not read back whole");
    }
    state.SetItemsProcessed(state.iterations() * (Foods * 5 + Recipes));
}
BENCHMARK(BM_LoadLargeGame)->Unit(benchmark::kMillisecond);
