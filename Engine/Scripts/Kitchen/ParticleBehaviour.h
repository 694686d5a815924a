#pragma once

#include "Engine/Core/Math.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class Entity;

// A short-lived, self-moving effect piece: drifts at a constant velocity,
// may shrink and fade to nothing over its life, then destroys its entity.
class ParticleBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(ParticleBehaviour)

public:
    explicit ParticleBehaviour(ScriptComponent* owner);
    ~ParticleBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // Reflected variables, saved under these names.
    float lifeTime = 0.0f;
    bool reduceSizeOverTime = false;
    bool fadeOverTime = true;
    Vec3 velocity = Vec3(0.0f, 0.0f, 0.0f);

    float elapsed = 0.0f;
    Vec3 shrinkRate = Vec3(0.0f, 0.0f, 0.0f); // start scale / lifeTime
    float fadeRate = 0.0f;                    // start alpha / lifeTime
};
