#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class Transform;

// On the camera: every frame the models between the camera and the player
// are handed an AutoTransparent, which fades them while they hide the player.
class ClearSight : public Script
{
    HW_REFLECTED_VARIABLES(ClearSight)

public:
    explicit ClearSight(ScriptComponent* owner);
    ~ClearSight() override;

    void Serialize(XMLHandle& element) override;
    void Deserialize(XMLHandle& element) override;
    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // Reflected variables, saved under these names.
    float targetTransparencyValue = 0.15f;
    float fadeInDuration = 0.3f;
    float fadeOutDuration = 0.3f;

    // Saved beside the table and read back through the load's entity remap.
    Handle player;

    Transform* transform = nullptr;
    Transform* playerTransform = nullptr;
};
