#pragma once
// An outdoor lamp whose colour follows the game clock: white by day, a cold
// blue at night, with the morning (24 s from 06:00) and evening (36 s from
// 17:00) ramps of the sun's script.
#include "Engine/Core/Math.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class LightComponent;

class ExteriorPointLightBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(ExteriorPointLightBehaviour)

public:
    explicit ExteriorPointLightBehaviour(ScriptComponent* owner);
    ~ExteriorPointLightBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    float rampTime = 0.0f;
    float rampLength = 0.0f;
    float redRate = 0.0f;
    float greenRate = 0.0f;
    float blueRate = 0.0f;

private:
    void SetColour(const Vec3& colour);

    LightComponent* light = nullptr;
};
