#pragma once
// The sun of the outdoor levels: its intensity and the blue of its colour
// follow the game clock, with a 24 s morning ramp from 06:00 and a 36 s
// evening ramp from 17:00 (12 s per game hour), each ending in a snap to the
// day or night values. Level start places the light in the state of the
// current hour.
//
// Must stay true: the ramps run on scaled time, not on the clock, so a stopped
// clock still lets a ramp finish and a paused game holds it; the sky box is
// tinted by the sun's own light whenever the light changes (SkyFor), so the
// sky never shows night over ground the sun lights, or day over a dark one.
#include "Engine/Core/Math.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class LightComponent;
class Skybox;

class DaylightBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(DaylightBehaviour)

public:
    explicit DaylightBehaviour(ScriptComponent* owner);
    ~DaylightBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    float rampTime = 0.0f;
    float intensityRate = 0.0f;
    float blueRate = 0.0f;
    float rampLength = 0.0f; // 24 morning, 36 evening, 0 none

    // The sky's tint for the sun's light: its colour times its intensity,
    // against the day's intensity; the day's light gives white.
    static Vec4 SkyFor(float intensity, const Vec3& colour);

private:
    // The sun at a fixed state, the sky after it.
    void SetState(float intensity, float blue);
    void TintSky();

    LightComponent* light = nullptr;
    Skybox* sky = nullptr;
};
