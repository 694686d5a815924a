// The player's food stock and the checks the recipe panels make against it.
#include <algorithm>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

// Each pair of food and rating has its own entry, so the same food at ratings 2 and 3 is stocked
// separately.
void GameController::AddToInventory(FIDWithRating key, int count)
{
    // Counts are compared as unsigned everywhere, so a negative entry would
    // read as a huge stock.
    if (count <= 0)
    {
        HW_LOG("Refused to add " + std::to_string(count) + " to the inventory");
        return;
    }
    auto it = Inventory.find(key);
    if (it != Inventory.end())
        it->second = AddClamped(it->second, count);
    else
        Inventory.emplace(key, count);
}

// Takes the whole count or nothing: asking for 3 from a stock of 2 logs a line and leaves the 2.
// The caller gets no result, so one that must know asks HasInInventory first.
void GameController::TakeFromInventory(FIDWithRating key, int count)
{
    auto it = Inventory.find(key);
    if (it == Inventory.end())
    {
        HW_LOG("food not found in inventory");
        return;
    }
    // As unsigned, a count of -1 becomes 4294967295 and is refused here, so the subtraction below
    // cannot raise the stock.
    if (static_cast<unsigned>(it->second) < static_cast<unsigned>(count))
    {
        HW_LOG("Not enough food in inventory");
        return;
    }
    it->second -= count;
    // Used-up entries are removed, so loops over the inventory do not meet foods with nothing
    // left.
    if (it->second == 0)
        Inventory.erase(it);
}

bool GameController::HasInInventory(FIDWithRating key, int count)
{
    auto it = Inventory.find(key);
    return it != Inventory.end() && static_cast<unsigned>(it->second) >= static_cast<unsigned>(count);
}

// Looks for one entry that covers the count alone: 2 at rating 1 and 2 at rating 3 do not satisfy
// a count of 3.
bool GameController::HasFood(FoodID food, unsigned count)
{
    // Counts of different ratings are not added together.
    for (const auto& [key, stock] : Inventory)
        if (key.FID.SameFood(food) && static_cast<unsigned>(stock) >= count)
            return true;
    return false;
}

// Returns true when nothing is missing and then leaves text untouched; otherwise it replaces text
// with the list and returns false.
bool GameController::ListMissingIngredients(std::string& text, Recipe recipe)
{
    const std::vector<FoodID>& ids = FoodSystemDatabase::FoodIDs();
    std::string missing;
    for (int input : recipe.Inputs)
    {
        // A position outside the table names no food the player could hold.
        const bool known = input >= 0 && static_cast<std::size_t>(input) < ids.size();
        if (known && HasFood(ids[static_cast<std::size_t>(input)], 1))
            continue;
        // An unknown position adds only the separator, which still makes the list non-empty and
        // the result false.
        missing += "` - ";
        if (known)
            missing += ids[static_cast<std::size_t>(input)].Archetype;
    }
    if (missing.empty())
        return true;
    text = missing;
    return false;
}

// The position of "Empty" is looked up on the first call and kept, so the recipe names must be
// loaded before then.
int GameController::CountMenuRecipes()
{
    // "Empty" marks a free slot of the player's menu.
    static const int emptySlot = NameList::IndexOf(FoodSystemDatabase::RecipeNames(), "Empty");
    int count = 0;
    for (int recipe : ShopRecipeList)
        if (recipe != emptySlot)
            ++count;
    return count;
}

// Each call adds one of seven foods at each of five ratings, 35 additions in all, so repeating it
// raises the stock. The unlocks do not pile up.
void GameController::GrantDebugStock()
{
    static const char* const bases[] = {"Onion", "Chicken", "Carrot", "Beef", "SpringOnion", "Ginger", "Fish"};
    const int none = NameList::IndexOf(FoodSystemDatabase::FoodPreps(), "None");
    const int raw = NameList::IndexOf(FoodSystemDatabase::CookingMethods(), "None");
    for (int rating = 1; rating <= 5; ++rating)
        for (const char* base : bases)
        {
            FIDWithRating key;
            key.FID.FoodBase = NameList::IndexOf(FoodSystemDatabase::FoodBases(), base);
            key.FID.FoodPrep = none;
            key.FID.CookingMethod = raw;
            key.Rating = rating;
            AddToInventory(key, 1);
        }

    const std::vector<Recipe>& recipes = FoodSystemDatabase::Recipes();
    for (std::size_t i = 0; i < recipes.size(); ++i)
    {
        if (recipes[i].Name == "Empty")
            continue;
        const int position = static_cast<int>(i);
        // Positions already in the list are skipped, which keeps it free of duplicates when some
        // recipes were unlocked earlier.
        if (std::find(UnlockedRecipeList.begin(), UnlockedRecipeList.end(), position) == UnlockedRecipeList.end())
            UnlockedRecipeList.push_back(position);
    }

    for (bool& unlocked : UnlockedObjectList)
        unlocked = true;

    static const Tag levelBlock("LevelBlock");
    // This lasts only for the current level: on the first day ApplyLevelBlocks turns the colliders
    // on again when a level that calls it starts.
    for (Entity* block : levelBlock.All())
        if (ColliderComponent* c = ComponentOf<ColliderComponent>(block))
            c->active = false;
}
