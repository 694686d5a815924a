// Reading Data\Food\FoodSystemDatabase.xml into the food tables.
//
// Every leaf value sits in the attribute "Value"; list entries are taken in
// document order and their element names are not read. Positions in FoodIDs
// and Recipes are what the rest of the game and the save file store, so an
// entry whose names are unknown is still kept at its position (and logged);
// only a recipe that cannot be used at all is left out.

#include <stdexcept>
#include <string>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/XMLHandle.h"
#include "Game/DataFile.h"
#include "Game/FoodSystemDatabase.h"
#include "Game/GameController.h"

namespace
{
using namespace DataFile;

std::string LeafText(pugi::xml_node parent, const char* name)
{
    return Leaf(parent, name).as_string();
}

float LeafFloat(pugi::xml_node parent, const char* name)
{
    return ToFloat(Leaf(parent, name));
}

void ReadColour(pugi::xml_node colour, float (&rgb)[3])
{
    rgb[0] = LeafFloat(colour, "R");
    rgb[1] = LeafFloat(colour, "G");
    rgb[2] = LeafFloat(colour, "B");
}

// Position k from the k-th element's child "Value"; elements beyond the
// taste dimensions are ignored.
void ReadTasteValues(pugi::xml_node list, DimensionVector& values)
{
    std::size_t k = 0;
    ForEachElement(list, [&](pugi::xml_node e) {
        if (k < values.size())
            values[k] = LeafFloat(e, "Value");
        ++k;
    });
}

// Index of a name in its list; an unknown name gives the list's size and
// one log record naming what was looked for.
int LookUp(const std::vector<std::string>& list, const std::string& name, const char* what)
{
    const int index = NameList::IndexOf(list, name);
    if (index == static_cast<int>(list.size()))
        HW_LOG(std::string("Food database: unknown ") + what + " \"" + name + "\"");
    return index;
}

// Recipe numbers go through the standard conversions; a text that is not
// a number is reported instead of ending the program.
bool ParseRecipeNumbers(pugi::xml_node e, Recipe& recipe)
{
    try
    {
        recipe.Price = std::stoi(LeafText(e, "Price"));
        recipe.EnergyCost = std::stof(LeafText(e, "EnergyCost"));
        return true;
    }
    catch (const std::logic_error&) // invalid_argument and out_of_range
    {
        return false;
    }
}

std::vector<int> ReadIndexList(pugi::xml_node list)
{
    std::vector<int> indices;
    ForEachElement(list, [&](pugi::xml_node e) { indices.push_back(Leaf(e, "Index").as_int(0)); });
    return indices;
}

bool AllFoodPositions(const std::vector<int>& indices)
{
    const int count = static_cast<int>(FoodSystemDatabase::FoodIDs().size());
    for (int i : indices)
        if (i < 0 || i >= count)
            return false;
    return true;
}
} // namespace

void NameList::Load(std::vector<std::string>& list, XMLHandle& element)
{
    DataFile::ForEachElement(element.node,
                             [&](pugi::xml_node e) { list.emplace_back(e.attribute("Value").as_string()); });
}

std::string FoodID::GetName() const
{
    // Out-of-range indices (unknown names in the database) read as empty.
    const auto nameAt = [](const std::vector<std::string>& list, int i) -> std::string {
        return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : std::string();
    };
    std::string name;
    if (CookingMethod != 0)
        name += nameAt(FoodSystemDatabase::CookingMethods(), CookingMethod) + " ";
    if (FoodPrep != 0)
        name += nameAt(FoodSystemDatabase::FoodPreps(), FoodPrep) + " ";
    return name + nameAt(FoodSystemDatabase::FoodBases(), FoodBase);
}

namespace FoodSystemDatabase
{
CondimentTable& Condiments()
{
    static CondimentTable table;
    return table;
}
std::vector<std::vector<FoodBaseVariation>>& FoodBaseVariations()
{
    static std::vector<std::vector<FoodBaseVariation>> table;
    return table;
}
std::multimap<int, FoodConversion>& FoodConversions()
{
    static std::multimap<int, FoodConversion> table;
    return table;
}

bool& LoadFailed()
{
    static bool failed = false;
    return failed;
}

void Clear()
{
    LoadFailed() = false;
    FoodBases().clear();
    FoodPreps().clear();
    CookingMethods().clear();
    Dimensions().clear();
    FoodIDs().clear();
    FoodIDNames().clear();
    Recipes().clear();
    RecipeNames().clear();
    FoodRatings().clear();
    Condiments() = {};
    FoodBaseVariations().clear();
    FoodConversions().clear();
}

void LoadFoodIDs(XMLHandle& root)
{
    XMLHandle bases = root.Child("FoodBases");
    XMLHandle preps = root.Child("FoodPreps");
    XMLHandle methods = root.Child("CookingMethods");
    NameList::Load(FoodBases(), bases);
    NameList::Load(FoodPreps(), preps);
    NameList::Load(CookingMethods(), methods);
    ForEachElement(root.node.child("FoodIDs"), [](pugi::xml_node e) {
        FoodID& id = FoodIDs().emplace_back();
        id.FoodBase = LookUp(FoodBases(), LeafText(e, "FoodBase"), "food base");
        id.FoodPrep = LookUp(FoodPreps(), LeafText(e, "FoodPrep"), "preparation");
        id.CookingMethod = LookUp(CookingMethods(), LeafText(e, "CookingMethod"), "cooking method");
        id.Archetype = LeafText(e, "Archetype");
        id.Count = static_cast<int>(Leaf(e, "Count").as_uint(0));
        FoodIDNames().push_back(id.GetName());
    });
}

void LoadCondiments(XMLHandle& section)
{
    ForEachElement(section.node, [](pugi::xml_node e) {
        Condiments().names.emplace_back(e.attribute("Value").as_string());
        DimensionVector values;
        ReadTasteValues(e.child("Dimensions"), values);
        Condiments().values.push_back(std::move(values));
    });
}

void LoadVariations(XMLHandle& section)
{
    ForEachElement(section.node, [](pugi::xml_node group) {
        std::vector<FoodBaseVariation>& list = FoodBaseVariations().emplace_back();
        ForEachElement(group, [&](pugi::xml_node e) {
            FoodBaseVariation& variation = list.emplace_back();
            variation.Name = LeafText(e, "Name");
            ReadColour(e.child("ColorModifier"), variation.ColorModifier);
            ReadTasteValues(e.child("Dimensions"), variation.Dimensions);
        });
    });
}

void LoadRatings(XMLHandle& section)
{
    ForEachElement(section.node, [](pugi::xml_node e) {
        FoodRating rating;
        const int base = LookUp(FoodBases(), LeafText(e, "FoodBase"), "food base");
        const int method = LookUp(CookingMethods(), LeafText(e, "CookingMethod"), "cooking method");
        rating.PerfectTime = LeafFloat(e, "PerfectTime");
        rating.ChaotahTime = LeafFloat(e, "ChaotahTime");
        ReadColour(e.child("PerfectColor"), rating.PerfectColor);
        ReadColour(e.child("UncookedColor"), rating.UncookedColor);
        ReadTasteValues(e.child("Delta"), rating.Delta);
        // The first rating of a pair wins.
        FoodRatings().emplace(std::make_pair(base, method), std::move(rating));
    });
}

void LoadConversions(XMLHandle& section)
{
    // The Index values are not taken in: nothing in the game reads
    // conversions, which keep default foods.
    ForEachElement(section.node, [](pugi::xml_node methodElement) {
        const int method = LookUp(CookingMethods(), methodElement.attribute("Name").as_string(), "cooking method");
        ForEachElement(methodElement, [&](pugi::xml_node e) {
            FoodConversion conversion;
            ForEachElement(e.child("Inputs"), [&](pugi::xml_node) { conversion.Inputs.emplace_back(); });
            FoodConversions().emplace(method, std::move(conversion));
        });
    });
}

void LoadRecipes(XMLHandle& section)
{
    ForEachElement(section.node, [](pugi::xml_node e) {
        Recipe recipe;
        recipe.Name = LeafText(e, "Name");
        recipe.DisplayName = LeafText(e, "DisplayName");
        if (recipe.DisplayName.empty())
            recipe.DisplayName = recipe.Name;
        recipe.IconTexture = LeafText(e, "IconTexture");
        recipe.ShelfIconTexture = LeafText(e, "ShelfIconTexture");
        recipe.CookingResult = LeafText(e, "CookingResult");
        if (!ParseRecipeNumbers(e, recipe))
        {
            HW_LOG("Recipe \"" + recipe.Name + "\" has no numeric Price or EnergyCost: recipe skipped");
            return;
        }
        recipe.Inputs = ReadIndexList(e.child("Inputs"));
        recipe.Outputs = ReadIndexList(e.child("Outputs"));
        // A recipe naming a food that FoodIDs does not hold could never be
        // laid out or rated.
        if (!AllFoodPositions(recipe.Inputs) || !AllFoodPositions(recipe.Outputs))
        {
            HW_LOG("Recipe \"" + recipe.Name + "\" names a food that FoodIDs does not hold: recipe skipped");
            return;
        }
        RecipeNames().push_back(recipe.Name);
        Recipes().push_back(std::move(recipe));
    });
}
} // namespace FoodSystemDatabase

void GameController::LoadFoodSystem()
{
    XMLHandle root;
    const bool opened = root.Open("Data\\Food\\FoodSystemDatabase.xml", "FoodSystemDatabase", XMLFlags::Read);
    // A file that does not parse was reported by the XML layer; a partial
    // document is not read.
    FoodSystemDatabase::LoadFailed() = true;
    if (opened && root.file && root.file->parseFailed)
        return;
    // A document with another root element holds no food data.
    if (!opened || std::string(root.Name()) != "FoodSystemDatabase" || !HasElements(root.node))
    {
        HW_LOG("Food system data not found");
        return;
    }
    FoodSystemDatabase::LoadFailed() = false;

    using namespace FoodSystemDatabase;
    LoadFoodIDs(root);
    XMLHandle dimensions = root.Child("Dimensions");
    NameList::Load(Dimensions(), dimensions);
    XMLHandle condiments = root.Child("Condiments");
    LoadCondiments(condiments);
    XMLHandle variations = root.Child("FoodBaseVariations");
    LoadVariations(variations);
    XMLHandle ratings = root.Child("FoodRatings");
    LoadRatings(ratings);
    XMLHandle conversions = root.Child("FoodConversions");
    LoadConversions(conversions);
    XMLHandle recipes = root.Child("Recipes");
    LoadRecipes(recipes);

    // Restaurant level thresholds, then the shop's; list 1 has none.
    std::vector<std::vector<unsigned>>& thresholds = LevelTracker::Thresholds();
    thresholds[2] = {30, 80, 150, 240};
    thresholds[0] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int i = 0; i < 3; ++i)
        ShopLevels[i].thresholds = &thresholds[static_cast<std::size_t>(i)];
}
