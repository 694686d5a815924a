#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class CookingRatingBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(CookingRatingBehaviour)

public:
    explicit CookingRatingBehaviour(ScriptComponent* owner);
    ~CookingRatingBehaviour() override;

    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    float Speed = 0.0f;
    float Delay = 0.0f;
};
