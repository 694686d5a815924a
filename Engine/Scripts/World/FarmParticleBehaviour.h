#pragma once
// A short-lived effect over a farm patch: a model that rises and fades with a
// ring of particles, destroyed once its lifeTime has run out.
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class ModelRenderer;
class Transform;

class FarmParticleBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(FarmParticleBehaviour)

public:
    explicit FarmParticleBehaviour(ScriptComponent* owner);
    ~FarmParticleBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // Reflected variables, saved under these names.
    float lifeTime = 2.0f;

    float alphaRate = 0.0f; // alpha lost per second

private:
    Transform* transform = nullptr;
    ModelRenderer* renderer = nullptr;
};
