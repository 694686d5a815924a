/*
 * Declares a script that holds one reflected speed, 400 by default; AlphaWhenHandsHover recognises
 * a hand by its presence on an entity.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class HandBehaviourIT : public Script
{
    HW_REFLECTED_SCRIPT(HandBehaviourIT)

public:
    explicit HandBehaviourIT(ScriptComponent* owner);
    ~HandBehaviourIT() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    float handSpeed = 400.0f;
};
