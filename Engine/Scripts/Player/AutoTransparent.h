#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class ModelRenderer;

// Fades an occluder's model down while ClearSight reports it each frame and
// back up when the reports stop; removes itself once opaque again.
class AutoTransparent : public Script
{
    HW_REFLECTED_SCRIPT(AutoTransparent)

public:
    explicit AutoTransparent(ScriptComponent* owner);
    ~AutoTransparent() override;

    // Repeatable: the adder starts it at once and the start pass may again.
    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    float targetAlpha = 0.15f;
    float fadeInTime = 0.3f;
    float fadeOutTime = 0.3f;
    float currentAlpha = 1.0f;
    bool seenThisFrame = true;
    ModelRenderer* model = nullptr;
};
