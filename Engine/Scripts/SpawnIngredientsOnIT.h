#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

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
};
