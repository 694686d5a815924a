/*
 * Declares a script that holds a particle's settings as reflected fields.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class ParticleBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(ParticleBehaviour)

public:
    explicit ParticleBehaviour(ScriptComponent* owner);
    ~ParticleBehaviour() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    float lifeTime = 0.0f;
    bool reduceSizeOverTime = false;
    // Fading is on by default, while shrinking is off and the velocity zero.
    bool fadeOverTime = true;
    Vec3 velocity = Vec3(0.0f, 0.0f, 0.0f);
};
