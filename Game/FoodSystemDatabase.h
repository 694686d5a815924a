#pragma once
// The food records the game passes around and the food database's tables.
// Foods, preparations, cooking methods and taste dimensions are positions in
// name lists; a food item is a position in FoodIDs. The tables are filled once
// at start-up and read-only afterwards (a rating lookup of an unlisted pair
// inserts a default rating).
//
//   FIDWithRating key{FoodID{onion, none, none}, 3};
//   GameController::Instance().AddToInventory(key, 2);

#include <cstddef>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class XMLHandle;

// One taste value per entry of the food database's Dimensions list.
struct DimensionVector
{
    // Sized to the dimensions known at construction (none before loading).
    DimensionVector();
    explicit DimensionVector(std::size_t count) : values(count, 0.0f) {}

    float& operator[](std::size_t i) { return values[i]; }
    float operator[](std::size_t i) const { return values[i]; }
    std::size_t size() const { return values.size(); }

    std::vector<float> values;
};

struct FoodID
{
    int FoodBase = 0;      // position in FoodBases
    int FoodPrep = 0;      // position in FoodPreps
    int CookingMethod = 0; // position in CookingMethods
    std::string Archetype; // entity template of the item
    int Count = 0;         // pieces the item stands for

    // "<method> <prep> <base>", leaving out a method or preparation of index 0.
    std::string GetName() const;
    // Position of the first FoodIDs entry of the same food; the table size when none.
    static int GetIndex(const FoodID& food);

    // Same food: base, preparation and method (archetype and count not compared).
    bool SameFood(const FoodID& other) const
    {
        return FoodBase == other.FoodBase && FoodPrep == other.FoodPrep && CookingMethod == other.CookingMethod;
    }
};

// An inventory key: a food and the star rating of the item.
struct FIDWithRating
{
    FoodID FID;
    int Rating = 0;

    // Ordered by base, preparation and method (as unsigned), then rating.
    friend bool operator<(const FIDWithRating& a, const FIDWithRating& b)
    {
        const auto key = [](const FIDWithRating& k) {
            return std::make_tuple(static_cast<unsigned>(k.FID.FoodBase), static_cast<unsigned>(k.FID.FoodPrep),
                                   static_cast<unsigned>(k.FID.CookingMethod), k.Rating);
        };
        return key(a) < key(b);
    }
};

// A food with its taste values.
struct FoodItem : FoodID
{
    FoodItem() = default;
    FoodItem(const FoodID& id, DimensionVector values) : FoodID(id), dimensions(std::move(values)) {}

    DimensionVector dimensions;
};

// How a food base behaves under a cooking method.
struct FoodRating
{
    DimensionVector Delta;
    float PerfectTime = 0.0f; // seconds to the perfect state
    float ChaotahTime = 0.0f; // seconds to fully burnt
    float PerfectColor[3] = {0.0f, 0.0f, 0.0f};
    float UncookedColor[3] = {0.0f, 0.0f, 0.0f};
    bool valid = true;
};

// A named variation of a food base: its taste values and a colour tint.
struct FoodBaseVariation
{
    DimensionVector Dimensions;
    std::string Name;
    float ColorModifier[3] = {0.0f, 0.0f, 0.0f};
};

// What a cooking method turns a set of foods into.
struct FoodConversion
{
    std::vector<FoodID> Inputs;
    FoodID Output;
};

// Condiment names and, at the same positions, their taste values.
struct CondimentTable
{
    std::vector<std::string> names;
    std::vector<DimensionVector> values;
};

struct Recipe
{
    int Price = 0;
    float EnergyCost = 0.0f;
    std::string ShelfIconTexture;
    std::string Name;        // the key of saves and lookups
    std::string DisplayName; // the dish as a player reads it ('`' breaks its lines); Name when absent
    std::string IconTexture;
    std::string CookingResult;
    std::vector<int> Inputs;  // positions in FoodIDs
    std::vector<int> Outputs; // positions in FoodIDs
};

// The first recipe in [begin, end) with the same Name; end when none.
template <class It>
It FindRecipe(It begin, It end, const Recipe& recipe)
{
    for (; begin != end; ++begin)
        if (begin->Name == recipe.Name)
            return begin;
    return end;
}

// Name lists: a name's position is its index everywhere in the game.
namespace NameList
{
// Appends each child's Value (empty when absent).
void Load(std::vector<std::string>& list, XMLHandle& element);
// Position of the first equal name; the list's size when none.
int IndexOf(const std::vector<std::string>& list, const std::string& name);
} // namespace NameList

// The tables of the food database.
namespace FoodSystemDatabase
{
std::vector<std::string>& FoodBases();
std::vector<std::string>& FoodPreps();
std::vector<std::string>& CookingMethods();
std::vector<std::string>& Dimensions();
std::vector<FoodID>& FoodIDs();
std::vector<std::string>& FoodIDNames();
std::vector<Recipe>& Recipes();
std::vector<std::string>& RecipeNames();
std::map<std::pair<int, int>, FoodRating>& FoodRatings();
CondimentTable& Condiments();
std::vector<std::vector<FoodBaseVariation>>& FoodBaseVariations();
std::multimap<int, FoodConversion>& FoodConversions();

// Section readers: each appends what its element holds to its tables.
// LoadFoodIDs takes the root (it reads the three name lists as well).
void LoadFoodIDs(XMLHandle& root);
void LoadCondiments(XMLHandle& section);
void LoadVariations(XMLHandle& section);
void LoadRatings(XMLHandle& section);
void LoadConversions(XMLHandle& section);
void LoadRecipes(XMLHandle& section);

// Empties every table (the database is loaded once per run; tests reload).
void Clear();

// Set while the database file could not be read (missing, unreadable, does
// not parse): the tables then cannot tell what a save names, so the game is
// not saved over the player's progress.
bool& LoadFailed();

// The rating of (food base, cooking method); an unlisted pair is inserted
// with a default rating, which is returned.
FoodRating& Rating(int foodBase, int cookingMethod);
} // namespace FoodSystemDatabase
