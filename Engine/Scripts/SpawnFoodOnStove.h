/*
 * A script that carries one reflected string, plateTag, for each instance and takes no action when
 * started or stopped.
 */
#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class SpawnFoodOnStove : public Script
{
    HW_REFLECTED_SCRIPT(SpawnFoodOnStove)

public:
    explicit SpawnFoodOnStove(ScriptComponent* owner);
    ~SpawnFoodOnStove() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    std::string plateTag = "";
};
