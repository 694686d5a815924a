#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"
#include "Game/FoodSystemDatabase.h"

class SpawnIngredientsOnIT : public Script
{
    HW_REFLECTED_SCRIPT(SpawnIngredientsOnIT)

public:
    explicit SpawnIngredientsOnIT(ScriptComponent* owner);
    ~SpawnIngredientsOnIT() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    std::string recipeName = "";

    // One label per recipe input with the count the inventory holds.
    void FillIngredientLabels();

    Recipe recipe;          // the recipe this button starts
    std::string iconName;   // the recipe's IconTexture
    int recipePosition = 0; // its position in Recipes
};
