#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

// The sprinkle of a condiment shake ("CondimentParticle"), on its own
// emitter; destroys itself when lifeTime (the time left) runs out.
class CondimentParticleBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(CondimentParticleBehaviour)

public:
    explicit CondimentParticleBehaviour(ScriptComponent* owner);
    ~CondimentParticleBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // Reflected variables, saved under these names.
    float lifeTime = 0.7f;
};
