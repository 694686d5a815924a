#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class Camera;
class Entity;
class GameController;
class GamepadState;
class Transform;

// The third-person camera of the walking levels: orbits the player under the
// right stick (the mouse on the keyboard), keeps its pitch within limits and
// pulls in towards the player in front of the nearest obstacle.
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
    void Update(double dt) override;

    void Orbit();
    // The camera at its distance less the pull-in behind the player, along
    // the orbit angles, looking by its own rotation.
    void Place();
    // The pull-in the line of sight asks for: the nearest obstacle between
    // the player and the camera that is not tagged "IgnoreTransparency".
    float MeasurePullIn() const;

    // Reflected variables, saved under these names. The level data sets the
    // four angles; these defaults keep a camera without them usable.
    float xSensitivity = 2.0f;
    float ySensitivity = 1.0f;
    float yMinAngle = -45.0f;
    float yMaxAngle = 45.0f;
    Vec3 offsetFromPlayer = Vec3(-0.188385f, -35.0f, -548.894f);

    // Saved beside the table and read back through the load's entity remap.
    Handle player;

    Entity* entity = nullptr;
    Transform* transform = nullptr;
    Camera* camera = nullptr;
    GamepadState* pad = nullptr;
    GameController* gameController = nullptr;
    Transform* playerTransform = nullptr;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float pullIn = 0.0f;
};
