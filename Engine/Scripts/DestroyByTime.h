/*
 * Declares a script with a reflected lifetime, 0.7 by default, and three reflected switches that
 * are off by default.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class DestroyByTime : public Script
{
    HW_REFLECTED_SCRIPT(DestroyByTime)

public:
    explicit DestroyByTime(ScriptComponent* owner);
    ~DestroyByTime() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    float lifeTime = 0.7f;
    bool fadeOut = false;
    bool FloatUp = false;
    bool isUIRenderer = false;
};
