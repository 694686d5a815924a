/*
 * Turns keys, mouse and wheel into the editor camera's position, yaw and pitch, and picks entities
 * with a ray. Each Update first latches modes from the keys, then samples the cursor, axes and
 * frame time into the shared state, moves and turns the camera from these, clears modes on release
 * and rebuilds the view. The sampling sits inside the picking step, so the steps after it depend
 * on that having run. All cameras of this type share one state and one set of interface hooks.
 */
#include "Editor/EditorCamera.h"

#include <cfloat>
#include <cmath>
#include <imgui.h>
#include <utility>

#include "Editor/Editor.h"
#include "Editor/Gizmo.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Platform/Keyboard.h"
#include "Engine/Platform/Window.h"

namespace
{

using namespace Platform;

bool ImGuiHoveredDefault()
{
    return ImGui::GetCurrentContext() &&
           (ImGui::IsAnyItemHovered() || ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow));
}

bool ImGuiActiveDefault()
{
    return ImGui::GetCurrentContext() && ImGui::IsAnyItemActive();
}

bool GizmoOverDefault()
{
    return Gizmo::IsOver();
}

bool GizmoUsingDefault()
{
    return Gizmo::IsUsing();
}

// Matched by position: all four hooks have the same type, so a swapped pair would still compile.
constexpr EditorCameraInterface kDefaultInterface{&ImGuiHoveredDefault, &ImGuiActiveDefault, &GizmoOverDefault,
                                                  &GizmoUsingDefault};

bool Held(int state)
{
    return state >= ButtonState::Held;
}

bool AnyDown(int left, int right)
{
    return KeyHeld(left) || KeyHeld(right);
}

// The vector as a unit vector, or zero when it is too short to have a direction.
Vec3 UnitOrZero(const Vec3& v)
{
    const float length = v.Length();
    return length > Math::Epsilon ? v * (1.0f / length) : Vec3();
}

Quat AxisAngle(float degrees, const Vec3& axis)
{
    // A quaternion holds half the turn: 90 degrees about y gives (0.707, 0, 0.707, 0).
    const float half = degrees * Math::DegToRad * 0.5f;
    const float s = std::sin(half);
    return Quat(std::cos(half), axis.x * s, axis.y * s, axis.z * s);
}

void WarpCursor(const Vec2& to)
{
    Platform::SetCursorPos(int(to.x), int(to.y));
}

// The editor installs its camera type before the renderer creates "Editor".
const bool editorCameraInstalled = [] {
    CameraManager::Instance().editorCameraFactory = [] { return new EditorCamera(); };
    return true;
}();

} // namespace

EditorCameraState& EditorCamera::State()
{
    static EditorCameraState state;
    return state;
}

EditorCameraInterface& EditorCamera::Interface()
{
    static EditorCameraInterface hooks = kDefaultInterface;
    return hooks;
}

void EditorCamera::Reset()
{
    State() = EditorCameraState();
    Interface() = kDefaultInterface;
}

int EditorCamera::FirstHeldMode(std::initializer_list<std::pair<int, int>> keyModes) const
{
    // The order of the list is the priority: with W and S both down, the forward mode 3 wins.
    for (const auto& [key, mode] : keyModes)
    {
        if (Held(Key(key)))
            return mode;
    }
    return 0;
}

int EditorCamera::Key(int virtualKey) const
{
    return input ? int(input->keyStates[std::size_t(virtualKey)]) : 0;
}

bool EditorCamera::ImGuiHasMouse() const
{
    // A null hook counts as a free mouse, so Interface may be filled in part.
    return Interface().imguiHasMouse && Interface().imguiHasMouse();
}

bool EditorCamera::ImGuiBusy() const
{
    return ImGuiHasMouse() || (Interface().imguiItemActive && Interface().imguiItemActive());
}

bool EditorCamera::GizmoUsing() const
{
    return Interface().gizmoUsing && Interface().gizmoUsing();
}

bool EditorCamera::GizmoOver() const
{
    return Interface().gizmoOver && Interface().gizmoOver();
}

void EditorCamera::Update()
{
    // Start-up initialises only the game's camera; whoever switched to this
    // one may not have, and without input there is nothing to read.
    if (!input)
        Init();
    if (input)
    {
        UpdateDragModes();
        PickEntity();
        UpdateKeyPan();
        WheelStep();
        RotationStep();
        ReleaseStep();
    }
    UpdateView();
}

void EditorCamera::UpdateDragModes()
{
    EditorCameraState& s = State();
    const bool busy = ImGuiBusy();
    // The interface is asked just when a mode starts, so a flight already latched goes on when the
    // pointer passes over a window.
    if (s.moveMode == 0 && !busy)
        s.moveMode = FirstHeldMode({{VK_UP, 3}, {VK_DOWN, 4}, {'W', 3}, {'S', 4}});
    if (s.strafeMode == 0 && !busy)
        s.strafeMode = FirstHeldMode({{VK_LEFT, 1}, {VK_RIGHT, 2}, {'A', 1}, {'D', 2}});
    if (s.dragMode == 0 && !busy && !GizmoUsing())
    {
        if (Key(VK_LBUTTON) == ButtonState::Pressed)
        {
            // The cursor and back still hold the last frame's values here, as PickEntity refreshes
            // them after this step.
            s.anchor = s.cursor;
            s.dragMode = 1;
            // The point that lies distance units ahead of the eye, fixed for the whole drag so
            // that orbiting has a steady centre.
            s.orbitTarget = position - s.back * distance;
        }
        else if (Key(VK_MBUTTON) == ButtonState::Pressed)
        {
            s.anchor = s.cursor;
            s.dragMode = 3;
        }
        else if (Key(VK_RBUTTON) == ButtonState::Pressed)
        {
            s.anchor = s.cursor;
            s.dragMode = 2;
        }
    }
    s.alt = AnyDown(VK_LMENU, VK_RMENU);
}

void EditorCamera::PickEntity()
{
    EditorCameraState& s = State();
    int cx = 0, cy = 0;
    Platform::GetCursorPos(&cx, &cy);
    s.cursor = Vec2(float(cx), float(cy));
    s.back = front * -1.0f;
    s.rightVector = right;
    s.frameTime = float(FrameClock::Instance().m_dt);
    const bool shift = AnyDown(VK_LSHIFT, VK_RSHIFT);
    s.speedFactor = shift ? 3.0f : 1.0f;
    const float upUp = worldUp.Dot(worldUp);
    // Takes out the part of back along worldUp so that walking stays level: (0, 0.6, 0.8) with up
    // (0, 1, 0) leaves (0, 0, 0.8), which is then made unit length. Looking straight down leaves
    // zero, and W and S do not move the camera.
    const Vec3 ground = upUp > 0.0f ? s.back - worldUp * (s.back.Dot(worldUp) / upUp) : s.back;
    s.groundBack = UnitOrZero(ground);

    // The state above is stored before any return, since the later steps read it every frame.
    // Clicks with a modifier do not pick; Alt + left belongs to the orbit.
    if (shift || AnyDown(VK_LMENU, VK_RMENU) || AnyDown(VK_LCONTROL, VK_RCONTROL))
        return;
    if (ImGuiBusy() || GizmoOver() || Key(VK_LBUTTON) != ButtonState::Pressed)
        return;

    // The renderer unprojects client pixels.
    if (window && window->hwnd)
        window->hwnd->ScreenToClient(&cx, &cy);
    const Vec3 nearPoint = GraphicsSystem::Instance().ScreenToWorld(Vec2(float(cx), float(cy)));
    const std::vector<EntityRaycastHit> hits =
        PhysicsWorld::Instance().RaycastAll(position, nearPoint - position, FLT_MAX);
    const EntityRaycastHit* nearest = nullptr;
    // Keeps the smallest distance without relying on the order of the hits; with no hit the
    // selection is cleared.
    for (const EntityRaycastHit& hit : hits)
    {
        if (!nearest || hit.distance < nearest->distance)
            nearest = &hit;
    }
    Editor::Instance().selection = nearest ? nearest->entity : Handle();
}

void EditorCamera::UpdateKeyPan()
{
    EditorCameraState& s = State();
    if (AnyDown(VK_LCONTROL, VK_RCONTROL))
        return;
    // One pivot distance per second: at 500 units and 1/60 s a step is 8.3 units, with Shift 25.
    const float step = distance * s.speedFactor * s.frameTime;
    // Looking with the right button flies along the view; otherwise walk.
    const Vec3 along = s.dragMode == 2 ? s.back : s.groundBack;
    if (s.moveMode == 3)
        position -= along * step;
    else if (s.moveMode == 4)
        position += along * step;
    if (s.strafeMode == 1)
        position -= s.rightVector * step;
    else if (s.strafeMode == 2)
        position += s.rightVector * step;

    if (s.dragMode == 3 && Held(Key(VK_MBUTTON)))
    {
        // Without Shift one pixel moves one unit. The cursor is put back on the anchor each frame,
        // so the offset is this frame's movement alone.
        const float dx = (s.anchor.x - s.cursor.x) * s.speedFactor;
        position += s.rightVector * dx;
        position.y += (s.cursor.y - s.anchor.y) * s.speedFactor;
        WarpCursor(s.anchor);
    }
}

void EditorCamera::WheelStep()
{
    EditorCameraState& s = State();
    if (ImGuiHasMouse())
        return;
    const float wheel = input->mouseWheel;
    const float step = 100.0f * s.speedFactor;
    if (wheel < 0.0f)
    {
        // The distance grows with the step back, so the pivot point stays where it is.
        distance += step;
        position += s.back * step;
    }
    else if (wheel > 0.0f)
    {
        position -= s.back * step;
        // The pivot stays put while far away and comes along once near.
        if (distance - step > 500.0f)
            distance -= 100.0f;
    }
}

void EditorCamera::RotationStep()
{
    EditorCameraState& s = State();
    const bool orbit = s.dragMode == 1 && Held(Key(VK_LBUTTON)) && s.alt;
    const bool look = s.dragMode == 2 && Held(Key(VK_RBUTTON));
    if ((!orbit && !look) || GizmoUsing() || ImGuiBusy())
        return;
    yaw += (s.cursor.x - s.anchor.x) * mouseSensitivity;
    pitch += (s.cursor.y - s.anchor.y) * mouseSensitivity;
    WarpCursor(s.anchor);
    if (orbit)
    {
        const float y = yaw * Math::DegToRad, p = pitch * Math::DegToRad;
        // This is the view direction with its y negated, which is why y is added below. Pitch 0,
        // yaw 90 and distance 500 put the eye 500 units from the target towards -x; pitch 90 puts
        // it straight above.
        const Vec3 d = UnitOrZero(Vec3(std::sin(y) * std::cos(p), std::sin(p), -std::cos(y) * std::cos(p)));
        position =
            Vec3(s.orbitTarget.x - distance * d.x, s.orbitTarget.y + distance * d.y, s.orbitTarget.z - distance * d.z);
    }
}

void EditorCamera::ReleaseStep()
{
    EditorCameraState& s = State();
    auto released = [this](int vk) { return Key(vk) == ButtonState::Released; };
    // Releasing any key of the group clears the mode, and the next frame latches what is still
    // held: with W down and S tapped, the camera flies on forward.
    if (released('W') || released('S') || released(VK_UP) || released(VK_DOWN))
        s.moveMode = 0;
    if (released('A') || released('D') || released(VK_LEFT) || released(VK_RIGHT))
        s.strafeMode = 0;
    if (released(VK_LBUTTON) || released(VK_RBUTTON) || released(VK_MBUTTON))
        s.dragMode = 0;
}

void EditorCamera::UpdateView()
{
    Quat q = AxisAngle(pitch, Vec3(1, 0, 0)) * AxisAngle(yaw, Vec3(0, 1, 0));
    const float length = q.Length();
    if (length != 0.0f && length != 1.0f)
        q = q * (1.0f / length);
    // The steps before this one changed the position and angles; the view and axes are rebuilt
    // from them, and the next frame's PickEntity reads these axes.
    view = q.ToMatrix() * Mat4::Translation(position * -1.0f);
    right = UnitOrZero(Vec3(view(0, 0), view(0, 1), view(0, 2)));
    up = UnitOrZero(Vec3(view(1, 0), view(1, 1), view(1, 2)));
    front = UnitOrZero(Vec3(-view(2, 0), -view(2, 1), -view(2, 2)));
}
