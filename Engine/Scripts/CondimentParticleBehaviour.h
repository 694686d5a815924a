/*
 * Declares a script with one reflected float, lifeTime, which is 0.7 unless a saved or edited
 * value replaces it.
 */
#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class CondimentParticleBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(CondimentParticleBehaviour)

public:
    explicit CondimentParticleBehaviour(ScriptComponent* owner);
    ~CondimentParticleBehaviour() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    float lifeTime = 0.7f;
};
