#pragma once

#include "Engine/Core/Math.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class Entity;
class GameController;
class Transform;

// The frying pan. A toss (started by the stove hands: TossFood, then
// tossState 1) moves the pan to topPosition in 0.05 s and back in 0.25 s,
// then snaps it to its rest position. Child 1's billboard, where the pan has
// one, is the toss prompt, shown at rest in the stove view only (the shipped
// stove has none: the prompts' row names the stir key there).
class FryingPanBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(FryingPanBehaviour)

public:
    explicit FryingPanBehaviour(ScriptComponent* owner);
    ~FryingPanBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // Throws every pan piece within 40 units of its pan centre towards the
    // current centre and upwards.
    void TossFood();

    // Reflected variables, saved under these names.
    float topPosition = 0.0f;

    float riseTime = 0.05f;
    float fallTime = 0.25f;
    float riseSpeed = 0.0f;
    float fallSpeed = 0.0f;
    Vec3 restPosition = Vec3(0.0f, 0.0f, 0.0f);
    int tossState = 0; // 0 at rest, 1 rising, 2 falling
    float tossTimer = 0.0f;

private:
    Entity* entity = nullptr;
    Transform* transform = nullptr;
    GameController* game = nullptr;
};
