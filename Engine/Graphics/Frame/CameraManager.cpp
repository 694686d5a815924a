/*
 * Builds view matrices from yaw, pitch and position, and keeps the named cameras that the renderer
 * takes its view from. The base camera derives its axes and makes the view of them; the FPS camera
 * composes rotations and reads its axes back from the view to move. The manager's map owns the
 * cameras, and the active one is a plain pointer into it.
 */
#include "Engine/Graphics/Frame/CameraManager.h"

#include <cmath>
#include <set>

#include "Engine/Core/ErrorLog.h"

void CameraBase::UpdateVectors()
{
    const float y = yaw * Math::DegToRad, p = pitch * Math::DegToRad;
    front = Normalize(Vec3(std::sin(y) * std::cos(p), std::sin(p), -std::cos(y) * std::cos(p)));
    right = Normalize(Cross(front, worldUp));
    up = Normalize(Cross(right, front));
}

void CameraBase::UpdateView()
{
    UpdateVectors();
    view = Mat4(right.x, right.y, right.z, -right.Dot(position), up.x, up.y, up.z, -up.Dot(position), -front.x,
                -front.y, -front.z, front.Dot(position), 0, 0, 0, 1);
}

// The eye is moved to the origin first, then turned by yaw, then by pitch. Positive pitch tips
// this view down: at yaw 0 and pitch 30, forward is (0, -0.5, -0.87).
Mat4 CameraBase::FPSView(float yawDeg, float pitchDeg, const Vec3& p)
{
    const float a = pitchDeg * Math::DegToRad, b = yawDeg * Math::DegToRad;
    const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    Mat4 rx(1, 0, 0, 0, 0, ca, -sa, 0, 0, sa, ca, 0, 0, 0, 0, 1);
    Mat4 ry(cb, 0, sb, 0, 0, 1, 0, 0, -sb, 0, cb, 0, 0, 0, 0, 1);
    return rx * ry * Mat4::Translation(-p);
}

// With h 3 and the eye at y 10, the mirrored eye sits at y -4, as far below the plane as the real
// one is above it.
Mat4 CameraBase::ReflectedView(float h) const
{
    // The mirrored eye looks up as far as the real one looks down; with the
    // same pitch it would look away from everything the water mirrors.
    return FPSView(yaw, -pitch, Vec3(position.x, 2 * h - position.y, position.z));
}

void FPSCamera::UpdateView()
{
    view = FPSView(yaw, pitch, position);
}

void FPSCamera::Update()
{
    // These axes date from the last UpdateView, which in this class leaves front and right
    // untouched; the view's third row points backwards, hence the minus.
    Vec3 r(view(0, 0), view(0, 1), view(0, 2));
    Vec3 f(-view(2, 0), -view(2, 1), -view(2, 2));
    const float step = moveSpeed * dt;
    if (KeyState(0x57) >= 3)
        position += f * step;
    if (KeyState(0x53) >= 3)
        position -= f * step;
    if (KeyState(0x41) >= 3)
        position -= r * step;
    if (KeyState(0x44) >= 3)
        position += r * step;
}

void FPSCamera::Zoom()
{
    if (fov >= 1.0f && fov <= 180.0f)
        fov -= WheelNotches();
    if (fov < 1.0f)
        fov = 1.0f;
    if (fov > 180.0f)
        fov = 180.0f;
}

CameraManager& CameraManager::Instance()
{
    static CameraManager instance;
    return instance;
}

CameraBase* CameraManager::CreateCamera(const std::string& name, int type)
{
    // An existing name wins, whatever type is asked for.
    auto it = m_cameras.find(name);
    if (it != m_cameras.end())
        return it->second.get();
    std::unique_ptr<CameraBase> cam;
    switch (type)
    {
    case 0:
        cam = std::make_unique<CameraBase>();
        break;
    case 1:
        cam = std::make_unique<FPSCamera>();
        break;
    case 2:
        // The map will own the result, so the factory must return an object made with new.
        cam.reset(editorCameraFactory ? editorCameraFactory() : new FPSCamera());
        break;
    default:
        return nullptr;
    }
    // Taken before the move empties cam; it stays valid when the map rehashes, until Clear.
    CameraBase* raw = cam.get();
    m_cameras.emplace(name, std::move(cam));
    return raw;
}

CameraBase* CameraManager::GetCamera(const std::string& name)
{
    auto it = m_cameras.find(name);
    return it == m_cameras.end() ? nullptr : it->second.get();
}

void CameraManager::SetActiveCamera(const std::string& name)
{
    CameraBase* cam = GetCamera(name);
    if (!cam)
    {
        static std::set<std::string> reported;
        if (reported.insert(name).second)
            HW_LOG("No camera named \"" + name + "\"; the active camera stays");
        return;
    }
    m_active = cam;
    m_activeName = name;
}

Mat4 CameraManager::GetActiveView() const
{
    return m_active ? m_active->view : Mat4();
}

Mat4 CameraManager::GetReflectedView(float height) const
{
    return m_active ? m_active->ReflectedView(height) : Mat4();
}

void CameraManager::Clear()
{
    // Left set, it would point at a destroyed camera.
    m_active = nullptr;
    m_activeName.clear();
    m_cameras.clear();
}
