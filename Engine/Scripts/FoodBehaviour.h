#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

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
};
