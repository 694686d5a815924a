#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class CameraController : public Script
{
    HW_REFLECTED_VARIABLES(CameraController)

public:
    explicit CameraController(ScriptComponent* owner);
    ~CameraController() override;

    void Serialize(XMLHandle& element) override;
    void Deserialize(XMLHandle& element) override;
    void Start() override;
    void Stop() override;

    // Reflected variables, saved under these names.
    float xSensitivity = 0.0f;
    float ySensitivity = 0.0f;
    float yMinAngle = 0.0f;
    float yMaxAngle = 0.0f;
    Vec3 offsetFromPlayer = Vec3(-0.188385f, -35.0f, -548.894f);

    // Saved beside the table and read back through the load's entity remap.
    Handle player;
};
