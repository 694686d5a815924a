/*
 * A script whose one reflected string, plateTag, is stored per instance; its start and stop
 * overrides do no work of their own.
 */
#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class SpawnFoodOnBBQPrep : public Script
{
    HW_REFLECTED_SCRIPT(SpawnFoodOnBBQPrep)

public:
    explicit SpawnFoodOnBBQPrep(ScriptComponent* owner);
    ~SpawnFoodOnBBQPrep() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    std::string plateTag = "";
};
