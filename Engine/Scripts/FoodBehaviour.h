#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"
#include "Game/FoodSystemDatabase.h"

class FoodBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(FoodBehaviour)

public:
    explicit FoodBehaviour(ScriptComponent* owner);
    ~FoodBehaviour() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    float perfectCookingDuration = 15.0f;
    float chaoTahDuration = 30.0f;
    float giaoBonus = 0.0f;
    int chopCount = 10;
    Vec3 perfectCookedColor = Vec3(0.0f, 0.0f, 0.0f);
    bool onBBQPit = false;

    FoodItem foodItem;       // the food the piece stands for
    bool isCooking = false;  // in the pan or on a skewer: takes heat
    float cookedTime = 0.0f; // seconds of cooking so far
    int sliceCount = 0;      // knife slices counted by the chopping hand
    bool knifeUsed = false;  // a cut piece: chopper blows pass it by

    // The chopping table's item becomes its chopped (0) or sliced (1) form in
    // the player's inventory; the completion feedback follows.
    void StoreCutResult(int cut);
    void FinishCutting();
};
