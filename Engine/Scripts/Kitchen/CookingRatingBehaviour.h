#pragma once

#include <algorithm>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Entity/Handle.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

// The stars of a finished dish on the results screen: after Delay, one star
// child after another grows from nothing to child 0's start scale, with a
// sound for each star and a final sound for the last. The results screen
// sets starCount, starIndex, animating and delayTimer.
class CookingRatingBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(CookingRatingBehaviour)

public:
    explicit CookingRatingBehaviour(ScriptComponent* owner);
    ~CookingRatingBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // Reflected variables, saved under these names.
    float Speed = 0.0f;
    float Delay = 0.0f;

    int starCount = 0; // stars to show
    int starIndex = 0; // the star growing now
    bool animating = false;
    float delayTimer = 0.0f;
    Vec3 fullScale = Vec3(0.0f, 0.0f, 0.0f);
    Vec3 growRate = Vec3(0.0f, 0.0f, 0.0f);
    std::vector<Handle> starEntities; // one child per star
};
