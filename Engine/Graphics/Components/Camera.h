#pragma once
#include <string>

#include "Engine/Entity/Component.h"
#include "Engine/Entity/Reflection.h"

class CameraBase;
class Entity;

// A scene camera: registers a named camera with the camera manager when it starts.
class Camera : public Component<Camera, Transform>
{
    HW_REFLECTED_CLASS(Camera)

public:
    // Told the name of every camera a component registers (the game keeps the
    // list of cameras it may switch to); installed before start-up.
    static inline void (*cameraRegistered)(const std::string& name) = nullptr;

    explicit Camera(Entity* owner);

    void Start() { RegisterCamera(); }
    // No stop hook: the camera manager keeps the camera.
    void Stop() {}
    // Once per component: creates (or takes over) the camera of cam_name and
    // copies the field of view, position and angles of the entity into it.
    void RegisterCamera();
    void Update(double) {}

    std::string cam_name;
    float fieldOfView = 60.0f;
    CameraBase* camera = nullptr;
    Entity* owner = nullptr;
};
