#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class BtnPulse : public Script
{
    HW_REFLECTED_SCRIPT(BtnPulse)

public:
    explicit BtnPulse(ScriptComponent* owner);
    ~BtnPulse() override;

    void Start() override;
    void Stop() override;

    // Starts (on) or stops the pulse; an unchanged state is left alone.
    void Play(bool on);

    // Reflected variables, saved under these names.
    float ScaleModifier = 0.07f;
    float HalfDuration = 0.7f;
    bool PlayOnce = false;

    bool pulsing = false;
};
