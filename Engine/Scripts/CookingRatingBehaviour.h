#pragma once

#include <vector>

#include "Engine/Entity/Handle.h"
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

    int starCount = 0; // stars to show
    int starIndex = 0; // the star growing now
    bool animating = false;
    float delayTimer = 0.0f;
    std::vector<Handle> starEntities; // one child per star
};
