/*
 * Declares a script without variables of its own, whose Start and Stop do nothing.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class AlphaWhenHandsHover : public Script
{
    HW_REFLECTED_SCRIPT(AlphaWhenHandsHover)

public:
    explicit AlphaWhenHandsHover(ScriptComponent* owner);
    ~AlphaWhenHandsHover() override;

    void Start() override;
    void Stop() override;
};
