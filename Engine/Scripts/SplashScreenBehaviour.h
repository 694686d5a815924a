/*
 * A script with no variables of its own, whose start and stop overrides do nothing when they are
 * called.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class SplashScreenBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(SplashScreenBehaviour)

public:
    explicit SplashScreenBehaviour(ScriptComponent* owner);
    ~SplashScreenBehaviour() override;

    void Start() override;
    void Stop() override;
};
