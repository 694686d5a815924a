/*
 * Keeps the food tables as function-local statics, created on first use and handed out by mutable
 * reference, so callers all read and change the same data. The index searches turn a food or a
 * name into its position in such a list. Dimension names must be in place before a DimensionVector
 * is built, since it takes its length from them.
 */
#include "Game/FoodSystemDatabase.h"

#include "Game/GameController.h"

DimensionVector::DimensionVector() : values(FoodSystemDatabase::Dimensions().size(), 0.0f)
{}

int FoodID::GetIndex(const FoodID& food)
{
    const std::vector<FoodID>& ids = FoodSystemDatabase::FoodIDs();
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i].SameFood(food))
            return static_cast<int>(i);
    return static_cast<int>(ids.size());
}

int NameList::IndexOf(const std::vector<std::string>& list, const std::string& name)
{
    // The first of duplicate names wins. A miss in a list of 3 returns 3, so compare with the size
    // before indexing.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == name)
            return static_cast<int>(i);
    return static_cast<int>(list.size());
}

namespace FoodSystemDatabase
{
std::vector<std::string>& FoodBases()
{
    static std::vector<std::string> list;
    return list;
}
std::vector<std::string>& FoodPreps()
{
    static std::vector<std::string> list;
    return list;
}
std::vector<std::string>& CookingMethods()
{
    static std::vector<std::string> list;
    return list;
}
std::vector<std::string>& Dimensions()
{
    static std::vector<std::string> list;
    return list;
}
std::vector<FoodID>& FoodIDs()
{
    static std::vector<FoodID> table;
    return table;
}
std::vector<std::string>& FoodIDNames()
{
    static std::vector<std::string> table;
    return table;
}
std::vector<Recipe>& Recipes()
{
    static std::vector<Recipe> table;
    return table;
}
std::vector<std::string>& RecipeNames()
{
    static std::vector<std::string> table;
    return table;
}
std::map<std::pair<int, int>, FoodRating>& FoodRatings()
{
    static std::map<std::pair<int, int>, FoodRating> table;
    return table;
}

FoodRating& Rating(int foodBase, int cookingMethod)
{
    auto& table = FoodRatings();
    auto it = table.find({foodBase, cookingMethod});
    // Asking for an absent pair inserts a default rating, so even a read can grow the table;
    // references returned earlier stay valid, as map nodes do not move.
    if (it == table.end())
        it = table.emplace(std::make_pair(foodBase, cookingMethod), FoodRating{}).first;
    return it->second;
}
} // namespace FoodSystemDatabase

std::vector<std::vector<unsigned>>& LevelTracker::Thresholds()
{
    // Starts with three empty lists, so outer indices 0 to 2 are valid before anything is added.
    static std::vector<std::vector<unsigned>> lists(3);
    return lists;
}
