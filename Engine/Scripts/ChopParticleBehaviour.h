#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class ChopParticleBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(ChopParticleBehaviour)

public:
    explicit ChopParticleBehaviour(ScriptComponent* owner);
    ~ChopParticleBehaviour() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    float lifeTime = 0.7f;

    // Tints the effect's particles from the third child on.
    void SetColor(float r, float g, float b);
};
