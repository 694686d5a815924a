#include "Game/AIPreferences.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/XMLHandle.h"
#include "Game/GameController.h"

AIPreferences& AIPreferences::Instance()
{
    static AIPreferences instance;
    return instance;
}

void AIPreferences::Load(XMLHandle& root)
{
    for (int t = 0; t < TypeCount; ++t)
    {
        const pugi::xml_node type = root.node.child(("Type" + std::to_string(t)).c_str());
        DimensionVector& values = entries[static_cast<std::size_t>(t)].preferences;
        // One value per taste dimension, even when the table was created
        // before the food database was loaded.
        values.values.resize(FoodSystemDatabase::Dimensions().size(), 0.0f);
        for (std::size_t i = 0; i < values.size(); ++i)
            if (const pugi::xml_attribute a = type.attribute(("Dim" + std::to_string(i)).c_str()))
            {
                // A value that is no finite number would make every distance
                // NaN, and the ranking's order undefined.
                const float value = static_cast<float>(std::strtod(a.as_string(), nullptr));
                values[i] = std::isfinite(value) ? value : 0.0f;
                if (!std::isfinite(value))
                    HW_LOG("Customer preferences: Type" + std::to_string(t) + " Dim" + std::to_string(i) + " \"" +
                           a.as_string() + "\" is not a finite number; 0 is used");
            }
    }
}

void AIPreferences::RankRecipes()
{
    const std::map<int, UserRecipe>& recipes = GameController::Instance().UserRecipes;
    for (CustomerPreference& entry : entries)
    {
        entry.ranking.clear();
        for (const auto& [id, recipe] : recipes) // ascending recipe position
        {
            float distance = 0.0f;
            for (std::size_t i = 0; i < entry.preferences.size(); ++i)
            {
                // A dish whose taste list is shorter counts its missing values as 0.
                const float stat = i < recipe.FinalStats.size() ? recipe.FinalStats[i] : 0.0f;
                const float d = entry.preferences[i] - stat;
                distance += d * d;
            }
            entry.ranking.emplace_back(id, distance);
        }
        std::stable_sort(entry.ranking.begin(), entry.ranking.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    }
}
