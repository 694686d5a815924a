#pragma once
#include "Engine/Core/Math.h"

class InputManager;
class GameWindow;

// Where cameras read input, installed by the application: the input manager,
// a virtual key's state (3 or more = held) and the frame's wheel notches.
// Without it cameras see no input.
struct CameraInputSource
{
    InputManager* (*manager)() = nullptr;
    int (*keyState)(int virtualKey) = nullptr;
    float (*wheelNotches)() = nullptr;
};

// A camera placed by yaw, pitch and position. The three virtual operations run
// once per frame on the active camera while the window has the focus.
class CameraBase
{
public:
    virtual ~CameraBase() = default;
    virtual void Update() {}
    virtual void Zoom() {}
    // Look-at from yaw and pitch; a positive pitch looks up.
    virtual void UpdateView();

    // Keeps the input manager and the window and centres the cursor on the screen.
    void Init();
    static inline CameraInputSource inputSource;
    void UpdateVectors();
    // The FPS view formula with the position mirrored in the plane y = h.
    Mat4 ReflectedView(float h) const;
    // Rx(pitch) * Ry(yaw) * T(-position).
    static Mat4 FPSView(float yaw, float pitch, const Vec3& position);

    float fov = 60.0f;
    float distance = 500.0f; // how far an orbiting camera stays from what it looks at
    float speed = 500.0f;
    float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
    Vec3 position;
    Vec3 front{0, 0, -1};
    Vec3 worldUp{0, 1, 0};
    Vec3 up{0, 1, 0};
    Vec3 right{1, 0, 0};
    float moveSpeed = 500.5f;
    Mat4 view;
    float mouseSensitivity = 0.05f;
    InputManager* input = nullptr;
    float factor = 1.0f;
    int editorWords[5] = {0, 0, 0, 0, 0};
    float dt = 0.0f;
    float screenCentreX = 0.0f, screenCentreY = 0.0f;
    GameWindow* window = nullptr;
    bool flag = true;
};

// Free-flying camera: W, A, S, D along its view, the wheel changes the field of view.
class FPSCamera : public CameraBase
{
public:
    void Update() override;
    void Zoom() override;
    // A positive pitch looks down.
    void UpdateView() override;

    // Virtual-key states (3 or more = held) and wheel notches, from the input manager.
    static int KeyState(int virtualKey);
    static float WheelNotches();
};
