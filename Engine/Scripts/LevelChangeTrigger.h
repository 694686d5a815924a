/*
 * Declares a script that carries the name of a level as saved data and overrides start and stop,
 * but not the per-frame update.
 */
#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class LevelChangeTrigger : public Script
{
    HW_REFLECTED_SCRIPT(LevelChangeTrigger)

public:
    explicit LevelChangeTrigger(ScriptComponent* owner);
    ~LevelChangeTrigger() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    std::string LevelToChange = "";
};
