#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class SeatBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(SeatBehaviour)

public:
    explicit SeatBehaviour(ScriptComponent* owner);
    ~SeatBehaviour() override;

    void Start() override;
    void Stop() override;
    // One debug point where a seated customer faces.
    void DrawEditor() override;

    // Reflected variables, saved under these names.
    Vec3 direction = Vec3(0.0f, 0.0f, 0.0f);

    // No customer holds the seat; customers clear it while they use it.
    bool isFree = true;
};
