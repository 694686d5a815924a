#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class HandBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(HandBehaviour)

public:
    explicit HandBehaviour(ScriptComponent* owner);
    ~HandBehaviour() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    float handSpeed = 100.0f;
    bool isBBQTLeftHand = false;
    float camspeed = 0.0f;

    bool bladeDown = false; // the knife's blade is down (read by the hand's billboard)
};
