#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"
#include "Game/FoodSystemDatabase.h"

class IngredientManager : public Script
{
    HW_REFLECTED_SCRIPT(IngredientManager)

public:
    explicit IngredientManager(ScriptComponent* owner);
    ~IngredientManager() override;

    void Start() override;
    void Stop() override;

    // The mean relative cooking deviation of the group's pieces (the children
    // of this entity): (cooked time - perfect time) / perfect time, each
    // clamped to -1..1, summed and divided by pieceCount. False, with out
    // untouched, when the group has no pieces left to measure.
    bool GetCookingDeviation(float* out);

    FoodID foodID;      // the food the group stands for
    int pieceCount = 0; // pieces the deviation is averaged over
};
