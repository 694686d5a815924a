#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

// The burst of pieces when food is chopped ("ChopParticle"): its children
// carry the emitters. lifeTime counts the time left; when it runs out the
// emitters stop and the effect destroys itself.
class ChopParticleBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(ChopParticleBehaviour)

public:
    explicit ChopParticleBehaviour(ScriptComponent* owner);
    ~ChopParticleBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // Tints the emitters of the children from the third on (the first two
    // keep their colours).
    void SetColor(float r, float g, float b);

    // Reflected variables, saved under these names.
    float lifeTime = 0.7f;
};
