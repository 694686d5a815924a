#pragma once

#include "Engine/Core/Math.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

// Makes a selected button breathe: its scale grows to 1 + ScaleModifier in
// HalfDuration seconds, then swings between 1 + and 1 - ScaleModifier (2 x
// HalfDuration per swing), or once down and stops with PlayOnce.
class BtnPulse : public Script
{
    HW_REFLECTED_SCRIPT(BtnPulse)

public:
    explicit BtnPulse(ScriptComponent* owner);
    ~BtnPulse() override;

    void Start() override;
    void Stop() override;
    // Also called by the pause menu with the real frame time while paused.
    void Update(double dt) override;

    // Starts (on) or stops the pulse; a running pulse asked to play again
    // goes on unchanged, a stopped one gets its base scale back.
    void Play(bool on);

    // Reflected variables, saved under these names.
    float ScaleModifier = 0.07f;
    float HalfDuration = 0.7f;
    bool PlayOnce = false;

    bool pulsing = false; // the pulse runs
    int pulsePhase = 0;   // 0 idle, 1 first growth, 2 final swing, 3 swing up, 4 swing down
    float pulseTimer = 0.0f;
    Vec3 baseScale{1.0f, 1.0f, 1.0f};

private:
    Vec3* pulseScale = nullptr;
};
