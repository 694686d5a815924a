#pragma once
// A cloud that drifts along +x at a speed drawn in its first update and wraps
// around the world's edge at +-30000 on x and z.
#include "Engine/Core/Math.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class RigidBodyComponent;
class Transform;

class CloudBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(CloudBehaviour)

public:
    explicit CloudBehaviour(ScriptComponent* owner);
    ~CloudBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // Reflected variables, saved under these names.
    float Speed = 10.0f;

    Vec3 driftDirection;
    bool cloudStarted = false;

private:
    Transform* transform = nullptr;
    RigidBodyComponent* body = nullptr;
};
