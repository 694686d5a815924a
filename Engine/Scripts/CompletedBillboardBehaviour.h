/*
 * Declares a script with a reflected lifetime of 0.7 by default and two reflected switches that
 * are off until set.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class CompletedBillboardBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(CompletedBillboardBehaviour)

public:
    explicit CompletedBillboardBehaviour(ScriptComponent* owner);
    ~CompletedBillboardBehaviour() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    float lifeTime = 0.7f;
    bool floatUp = false;
    bool reduceAlphaOverTime = false;
};
