/*
 * Declares a script that serves as a holder for two reflected settings, a starting flag and a
 * speed, with empty Start and Stop.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class FadeInOutBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(FadeInOutBehaviour)

public:
    explicit FadeInOutBehaviour(ScriptComponent* owner);
    ~FadeInOutBehaviour() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    bool blackWhenLevelStart = false;
    float fadeSpeed = 1.0f;
};
