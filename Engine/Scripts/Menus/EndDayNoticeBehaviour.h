#pragma once

#include "Engine/Core/Math.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class Transform;
class UIRenderer;

// The notice image of the end-of-day screen: confirm slides the picture out
// to the left and the next notice in from the right, and wakes the player
// when none is left.
class EndDayNoticeBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(EndDayNoticeBehaviour)

public:
    explicit EndDayNoticeBehaviour(ScriptComponent* owner);
    ~EndDayNoticeBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    int slideState = 0; // 0 resting, 1 leaving, 3 swapping, 2 arriving
    Vec3 restScale{0.0f, 0.0f, 0.0f};

private:
    Transform* transform = nullptr;
    UIRenderer* image = nullptr;
};
