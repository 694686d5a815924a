#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class BillboardComponent;
class Transform;

// The billboard shown when a food is done ("CompletedBillboard"): may rise
// and fade while lifeTime (the time left) runs out, then destroys itself.
class CompletedBillboardBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(CompletedBillboardBehaviour)

public:
    explicit CompletedBillboardBehaviour(ScriptComponent* owner);
    ~CompletedBillboardBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // Reflected variables, saved under these names.
    float lifeTime = 0.7f;
    bool floatUp = false;
    bool reduceAlphaOverTime = false;

    float alphaRate = 0.0f; // alpha lost per second: 1 / the life at start

private:
    Transform* transform = nullptr;
    BillboardComponent* billboard = nullptr;
};
