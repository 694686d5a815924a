#pragma once
// Removes its entity after lifeTime seconds, optionally fading its sprite
// (a UIRenderer or a BillboardComponent) and floating it upwards: slowly in
// its parent's space, fast in the world.
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class BillboardComponent;
class Transform;
class UIRenderer;

class DestroyByTime : public Script
{
    HW_REFLECTED_SCRIPT(DestroyByTime)

public:
    explicit DestroyByTime(ScriptComponent* owner);
    ~DestroyByTime() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // Reflected variables, saved under these names.
    float lifeTime = 0.7f;
    bool fadeOut = false;
    bool FloatUp = false;
    bool isUIRenderer = false;

    float alphaRate = 0.0f; // alpha lost per second

private:
    Transform* transform = nullptr;
    UIRenderer* sprite = nullptr;
    BillboardComponent* billboard = nullptr;
};
