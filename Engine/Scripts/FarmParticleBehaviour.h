/*
 * Declares a script that carries one reflected duration, 2.0 unless loaded data replaces it, and
 * does nothing on Start or Stop.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class FarmParticleBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(FarmParticleBehaviour)

public:
    explicit FarmParticleBehaviour(ScriptComponent* owner);
    ~FarmParticleBehaviour() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    float lifeTime = 2.0f;
};
