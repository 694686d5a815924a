#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class FryingPanBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(FryingPanBehaviour)

public:
    explicit FryingPanBehaviour(ScriptComponent* owner);
    ~FryingPanBehaviour() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    float topPosition = 0.0f;

    int tossState = 0; // 0 at rest, 1 rising, 2 falling
    // Throws the pieces near the pan towards its centre.
    void TossFood();
};
