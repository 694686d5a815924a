/*
 * Declares a script with one reflected float, Speed, which is zero until a saved or edited value
 * replaces it.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class BoatBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(BoatBehaviour)

public:
    explicit BoatBehaviour(ScriptComponent* owner);
    ~BoatBehaviour() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    float Speed = 0.0f;
};
