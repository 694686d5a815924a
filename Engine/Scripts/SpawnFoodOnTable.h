/*
 * A script that holds one reflected string, foodArchetypeToSpawn, for each instance; starting or
 * stopping it changes nothing in the scene.
 */
#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class SpawnFoodOnTable : public Script
{
    HW_REFLECTED_SCRIPT(SpawnFoodOnTable)

public:
    explicit SpawnFoodOnTable(ScriptComponent* owner);
    ~SpawnFoodOnTable() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    std::string foodArchetypeToSpawn = "";
};
