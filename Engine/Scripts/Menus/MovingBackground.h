#pragma once

#include "Engine/Core/Math.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"
#include "Engine/Graphics/Frame/UIDrawItem.h"

// A full-window background whose texture scrolls slowly in a random
// direction; it draws itself instead of through its UIRenderer.
class MovingBackground : public Script
{
    HW_REFLECTED_SCRIPT(MovingBackground)

public:
    explicit MovingBackground(ScriptComponent* owner);
    ~MovingBackground() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // The texture offset's change per second; a tenth of the texture.
    Vec2 scrollVelocity{0.0f, 0.0f};
    UIDrawItem drawItem;

    // One step of an offset coordinate, wrapped into [0, 1) by the direction.
    static float Scroll(float offset, float velocity, float dt);
};
