#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"
#include "Game/FoodSystemDatabase.h"

class SelectRecipeIngredient : public Script
{
    HW_REFLECTED_SCRIPT(SelectRecipeIngredient)

public:
    explicit SelectRecipeIngredient(ScriptComponent* owner);
    ~SelectRecipeIngredient() override;

    void Start() override;
    void Stop() override;

    Recipe recipe;        // the recipe the page shows
    FIDWithRating chosen; // the inventory key this button stands for
};
