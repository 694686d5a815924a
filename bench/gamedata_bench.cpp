// Start-up cost of the game's databases: each shipped file read from the
// repository's Data folder into empty tables.
#include <benchmark/benchmark.h>
#include <filesystem>

#include "Engine/Core/XMLHandle.h"
#include "Game/AIPreferences.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/FoodSystemDatabase.h"
#include "Game/GameController.h"
#include "Game/ShopSystem/ShopSystem.h"

namespace
{
// Times how long the game's databases take to load from their files. Each benchmark first moves
// the working directory to the repository, since the data paths are relative to it, and then loads
// through the game's own singletons. Those outlive a single iteration, so the food, shop and
// dialogue loops empty their containers before each load, inside the timed part.
void AtRepository()
{
    std::filesystem::current_path(HW_SOURCE_DIR);
}

void FoodDatabase(benchmark::State& state)
{
    AtRepository();
    for (auto _ : state)
    {
        FoodSystemDatabase::Clear();
        GameController::Instance().LoadFoodSystem();
        benchmark::DoNotOptimize(FoodSystemDatabase::Recipes().data());
    }
    // Each iteration clears before it loads, so this is the recipe count of one load, not a sum
    // over the run.
    state.counters["recipes"] = static_cast<double>(FoodSystemDatabase::Recipes().size());
}
BENCHMARK(FoodDatabase)->Unit(benchmark::kMicrosecond);

void ShopDatabase(benchmark::State& state)
{
    AtRepository();
    ShopSystem& shop = ShopSystem::Instance();
    for (auto _ : state)
    {
        shop.ItemLists.clear();
        shop.Shops.clear();
        shop.ShopNames.clear();
        shop.shopNameChoices.clear();
        shop.Load();
        benchmark::DoNotOptimize(shop.ItemLists.data());
    }
}
BENCHMARK(ShopDatabase)->Unit(benchmark::kMicrosecond);

void DialogueDatabase(benchmark::State& state)
{
    AtRepository();
    DialogueSystem& dialogue = DialogueSystem::Instance();
    for (auto _ : state)
    {
        dialogue.categories.clear();
        dialogue.categoryNames.clear();
        dialogue.categoryNameChoices.clear();
        dialogue.LoadDatabase();
        benchmark::DoNotOptimize(dialogue.categories.data());
    }
}
BENCHMARK(DialogueDatabase)->Unit(benchmark::kMicrosecond);

void PreferenceTable(benchmark::State& state)
{
    AtRepository();
    FoodSystemDatabase::Clear();
    // Done once before the loop, so the food files add nothing to the measured time.
    GameController::Instance().LoadFoodSystem(); // the taste dimensions
    for (auto _ : state)
    {
        // A new handle for each iteration, so opening and parsing the XML is timed along with the
        // load.
        XMLHandle root;
        root.Open("Data/AI/AIPreferences.xml", "AIPreferences", XMLFlags::Read);
        AIPreferences::Instance().Load(root);
        benchmark::DoNotOptimize(AIPreferences::Instance().entries.data());
    }
}
BENCHMARK(PreferenceTable)->Unit(benchmark::kMicrosecond);
} // namespace
