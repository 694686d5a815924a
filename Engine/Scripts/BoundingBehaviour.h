#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class BoundingBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(BoundingBehaviour)

public:
    explicit BoundingBehaviour(ScriptComponent* owner);
    ~BoundingBehaviour() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    Vec3 Center = Vec3(0.0f, 0.0f, 0.0f);
    float Height = 0.0f;
    float Radius = 0.0f;

    bool active = false; // the containment is on
};
