#pragma once
// The customers' tastes: one preference value per taste dimension for each of
// the five customer types, and per type the player's cooked recipes ranked by
// how close their taste values are to that preference, best first.
//
//   AIPreferences::Instance().RankRecipes();            // after UserRecipes change
//   for (auto [recipe, distance] : AIPreferences::Instance().entries[type].ranking) ...
//
// Created after the food database is loaded, so each preference has one value
// per taste dimension. Main thread only.

#include <array>
#include <utility>
#include <vector>

#include "Game/FoodSystemDatabase.h"

class XMLHandle;

struct CustomerPreference
{
    DimensionVector preferences;                // sized when the table is created
    std::vector<std::pair<int, float>> ranking; // (position in Recipes, squared distance)
};

class AIPreferences
{
public:
    static constexpr int TypeCount = 5;

    static AIPreferences& Instance();

    // Reads "Type<t>" children with "Dim<i>" attributes; missing ones stay 0.
    void Load(XMLHandle& root);
    // Rebuilds every ranking from the game controller's UserRecipes.
    void RankRecipes();

    CustomerPreference& operator[](int type) { return entries[static_cast<std::size_t>(type)]; }

    std::array<CustomerPreference, TypeCount> entries;

private:
    AIPreferences() = default;
};
