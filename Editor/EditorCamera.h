#pragma once
// The editor's viewport camera: W/S/A/D and the arrow keys fly, the right
// button looks, Alt + left button orbits, the middle button pans, the wheel
// dollies, and a plain left click selects the entity under the cursor.
//
//     CameraManager::Instance().SetActiveCamera("Editor");  // the renderer then runs Update each frame
//
// What must stay true:
// - Modes latch: a mode is chosen only while it is 0 and cleared only when one
//   of its keys or buttons is released.
// - The camera never reads a null input manager: it initialises itself on its
//   first update when nobody did.
// - Nothing moves or picks while the editor's interface has the mouse or an
//   active item, or while the gizmo is dragged; no pick while it is hovered.
#include <initializer_list>
#include <utility>

#include "Engine/Core/Math.h"
#include "Engine/Graphics/Frame/CameraBase.h"

// What the camera asks of the editor's interface. The defaults ask Dear ImGui
// (nothing is busy without an ImGui context) and the transform gizmo; tests
// replace them.
struct EditorCameraInterface
{
    bool (*imguiHasMouse)() = nullptr;   // an item or window is hovered
    bool (*imguiItemActive)() = nullptr; // an item is being used
    bool (*gizmoOver)() = nullptr;
    bool (*gizmoUsing)() = nullptr;
};

// The state every editor camera shares, kept across frames.
struct EditorCameraState
{
    int moveMode = 0;   // 0 none, 3 forward, 4 backward
    int strafeMode = 0; // 0 none, 1 left, 2 right
    int dragMode = 0;   // 0 none, 1 orbit (left), 2 look (right), 3 pan (middle)
    float speedFactor = 0.0f;
    float frameTime = 0.0f;
    bool alt = false;
    Vec2 cursor;
    Vec2 anchor;
    Vec3 back;
    Vec3 rightVector;
    Vec3 groundBack;
    Vec3 orbitTarget;
};

class EditorCamera : public FPSCamera
{
public:
    // One frame: drag modes, capture and picking, keys and pan, wheel,
    // rotation, releases, then the view.
    void Update() override;
    // The wheel belongs to Update: the field of view stays.
    void Zoom() override {}
    // Rotation of pitch about x times yaw about y, then the move to -position;
    // right, up and front from the view's rows.
    void UpdateView() override;

    void UpdateDragModes();
    void PickEntity();
    void UpdateKeyPan();

    static EditorCameraState& State();
    static EditorCameraInterface& Interface();
    // Back to the program-start state and the default interface (tests).
    static void Reset();

private:
    int Key(int virtualKey) const;
    // The mode paired with the first held key of the list, or 0.
    int FirstHeldMode(std::initializer_list<std::pair<int, int>> keyModes) const;
    bool ImGuiHasMouse() const;
    bool ImGuiBusy() const;
    bool GizmoUsing() const;
    bool GizmoOver() const;
    void WheelStep();
    void RotationStep();
    void ReleaseStep();
};
