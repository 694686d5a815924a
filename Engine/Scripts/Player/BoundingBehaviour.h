#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class RigidBodyComponent;
class Transform;

// Keeps a rigid body inside an upright cylinder (a piece tossed in the pan)
// by changing its velocity; switches itself off once the piece settles in
// the cylinder's outer part.
class BoundingBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(BoundingBehaviour)

public:
    explicit BoundingBehaviour(ScriptComponent* owner);
    ~BoundingBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // Reflected variables, saved under these names. The food archetypes set
    // the cylinder; these defaults match a frying pan.
    Vec3 Center = Vec3(0.0f, 0.0f, 0.0f);
    float Height = 50.0f;
    float Radius = 40.0f;

    bool active = false; // the containment is on

    Transform* transform = nullptr;
    RigidBodyComponent* rigidBody = nullptr;
};
