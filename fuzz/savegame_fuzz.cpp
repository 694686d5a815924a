// Feeds arbitrary text to the save game as Data/GameData/GameLocalData.xml,
// over the shipped food database: every value a load leaves is in the range
// the game promises; a file that cannot be read is kept aside byte for byte;
// and load, save, load gives the same state, and saving that again the same
// bytes.
#include <cmath>
#include <filesystem>
#include <memory>

#include "Game/FoodSystemDatabase.h"
#include "Game/GameController.h"
#include "Game/SaveGame.h"
#include "fuzz/FuzzSupport.h"

namespace
{
namespace fs = std::filesystem;

// A controller of its own instead of the singleton, so that a second load starts from nothing the
// first one left. Its trackers only point at the shared threshold tables, one for each of the
// three shops.
std::unique_ptr<GameController> NewGame()
{
    auto game = std::make_unique<GameController>();
    for (std::size_t i = 0; i < 3; ++i)
        game->ShopLevels[i].thresholds = &LevelTracker::Thresholds()[i];
    return game;
}

bool Recipe(int position)
{
    return position >= 0 && position < static_cast<int>(FoodSystemDatabase::Recipes().size());
}

// Holds for any readable file, however odd its values. It must run before CheckSameState, which
// relies on the dishes' numbers not being NaN.
void CheckRanges(const GameController& game)
{
    FUZZ_CHECK(game.DaysPassed >= 1);
    FUZZ_CHECK(game.townLevel >= 1 && game.townLevel <= 5);
    FUZZ_CHECK(game.pendingTownLevel >= game.townLevel && game.pendingTownLevel <= 5);
    FUZZ_CHECK(game.Progression <= 19);
    const std::vector<FoodID>& foods = FoodSystemDatabase::FoodIDs();
    for (const auto& [key, count] : game.Inventory)
    {
        FUZZ_CHECK(count >= 0);
        FUZZ_CHECK(key.Rating >= 1 && key.Rating <= 5);
        FUZZ_CHECK(FoodID::GetIndex(key.FID) >= 0 && FoodID::GetIndex(key.FID) < static_cast<int>(foods.size()));
    }
    for (const auto& [position, dish] : game.UserRecipes)
    {
        FUZZ_CHECK(Recipe(position));
        // A NaN fails both comparisons, so the range tests on Time and Rating reject it too.
        FUZZ_CHECK(dish.Time >= 0.0f && dish.Time <= 3600.0f); // 0: a time that was refused
        FUZZ_CHECK(dish.Rating >= 0.0f && dish.Rating <= 1.0f);
        FUZZ_CHECK(dish.Stars >= 1 && dish.Stars <= 5);
        FUZZ_CHECK(dish.FinalStats.size() == FoodSystemDatabase::Dimensions().size());
        // These values have no range, so NaN and infinity are ruled out by name; a NaN would also
        // never equal itself in the comparison after the reload.
        for (float value : dish.FinalStats.values)
            FUZZ_CHECK(std::isfinite(value));
    }
    for (int position : game.ShopRecipeList)
        FUZZ_CHECK(Recipe(position));
    for (std::size_t i = 0; i < game.UnlockedRecipeList.size(); ++i)
    {
        FUZZ_CHECK(Recipe(game.UnlockedRecipeList[i]));
        // Each entry is compared with those before it, so a recipe unlocked twice fails.
        for (std::size_t j = 0; j < i; ++j)
            FUZZ_CHECK(game.UnlockedRecipeList[j] != game.UnlockedRecipeList[i]);
    }
    for (const LevelTracker& tracker : game.ShopLevels)
    {
        FUZZ_CHECK(tracker.Level >= 1 && tracker.Level <= static_cast<unsigned>(INT_MAX));
        // A table of n thresholds caps the level at n: with 5 entries, level 5 passes and 6 fails.
        // Without a table, or with an empty one, only the INT_MAX limit above applies.
        if (tracker.thresholds && !tracker.thresholds->empty())
            FUZZ_CHECK(tracker.Level <= tracker.thresholds->size());
    }
}

// Floats are compared exactly, so a save must write them with enough digits to read back as the
// same value.
void CheckSameState(const GameController& a, const GameController& b)
{
    FUZZ_CHECK(a.DaysPassed == b.DaysPassed && a.dayText == b.dayText && a.Money == b.Money);
    FUZZ_CHECK(a.Progression == b.Progression && a.townLevel == b.townLevel);
    FUZZ_CHECK(a.pendingTownLevel == b.pendingTownLevel);
    FUZZ_CHECK(a.Inventory.size() == b.Inventory.size());
    // Only i is tested against its end; j stays valid because the sizes were found equal above.
    // Two keys count as the same when neither orders before the other.
    for (auto i = a.Inventory.begin(), j = b.Inventory.begin(); i != a.Inventory.end(); ++i, ++j)
        FUZZ_CHECK(!(i->first < j->first) && !(j->first < i->first) && i->second == j->second);
    FUZZ_CHECK(a.UserRecipes.size() == b.UserRecipes.size());
    for (const auto& [position, dish] : a.UserRecipes)
    {
        const auto other = b.UserRecipes.find(position);
        FUZZ_CHECK(other != b.UserRecipes.end());
        FUZZ_CHECK(dish.Time == other->second.Time && dish.Rating == other->second.Rating);
        FUZZ_CHECK(dish.Price == other->second.Price && dish.Stars == other->second.Stars);
        FUZZ_CHECK(dish.FinalStats.values == other->second.FinalStats.values);
    }
    FUZZ_CHECK(a.ShopRecipeList == b.ShopRecipeList && a.UnlockedRecipeList == b.UnlockedRecipeList);
    for (int k = 0; k < 3; ++k)
    {
        FUZZ_CHECK(a.ShopLevels[k].Level == b.ShopLevels[k].Level && a.ShopLevels[k].Exp == b.ShopLevels[k].Exp);
        FUZZ_CHECK(a.UnlockedObjectList[k] == b.UnlockedObjectList[k]);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One load through the singleton serves every input, as the checks read the food tables
    // through FoodSystemDatabase and not through a controller.
    static const bool ready = [] {
        Fuzz::EnterTempFolder("savegame", {"Data/GameData", "Data/Food"});
        fs::copy_file(fs::path(HW_SOURCE_DIR) / "Data/Food/FoodSystemDatabase.xml", "Data/Food/FoodSystemDatabase.xml");
        GameController::Instance().LoadFoodSystem();
        return true;
    }();
    (void)ready;
    const std::string input(reinterpret_cast<const char*>(data), size);
    Fuzz::WriteFile(SaveFile::Path, data, size);
    const std::string aside = SaveFile::Folder + "GameLocalData.unreadable-1.xml";

    auto first = NewGame();
    // Asked before LoadGame, which moves an unreadable file away and so would change the answer.
    const bool readable = first->HasSaveGame();
    first->LoadGame();
    if (!readable)
    {
        // Never written over, never lost: moved aside as it was.
        FUZZ_CHECK(!fs::exists(SaveFile::Path));
        FUZZ_CHECK(Fuzz::ReadFile(aside) == input);
        // Frees the name for the next unreadable input, since the check above looks only at number
        // 1.
        fs::remove(aside);
        Fuzz::ForgetRecords();
        return 0;
    }
    CheckRanges(*first);

    first->SaveGame();
    // The first save is the reference, not the input: a load may refuse or correct values, so the
    // fuzzed text itself need not come back.
    const std::string saved = Fuzz::ReadFile(SaveFile::Path);
    auto second = NewGame();
    second->LoadGame();
    CheckSameState(*first, *second);
    // The reloaded game must write the same bytes again, which also catches differences in order
    // or formatting that CheckSameState does not see.
    second->SaveGame();
    FUZZ_CHECK(Fuzz::ReadFile(SaveFile::Path) == saved);
    Fuzz::ForgetRecords();
    return 0;
}
