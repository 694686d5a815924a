#pragma once
// A boat bobbing 10 units down and up at Speed units per second; the
// particles of its children fade out over their life.
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class Transform;

class BoatBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(BoatBehaviour)

public:
    explicit BoatBehaviour(ScriptComponent* owner);
    ~BoatBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // Reflected variables, saved under these names.
    float Speed = 4.0f;

    float topHeight = 0.0f;
    float bottomHeight = 0.0f;
    bool movingDown = true;

private:
    Transform* transform = nullptr;
};
