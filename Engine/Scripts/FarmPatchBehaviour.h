/*
 * Declares a script that holds a level number and a type string as reflected data, with no logic
 * in Start or Stop.
 */
#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class FarmPatchBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(FarmPatchBehaviour)

public:
    explicit FarmPatchBehaviour(ScriptComponent* owner);
    ~FarmPatchBehaviour() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    int unlockLevel = 1;
    std::string patchType = "";
};
