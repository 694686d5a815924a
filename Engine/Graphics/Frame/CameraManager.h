#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "Engine/Core/Math.h"
#include "Engine/Graphics/Assets/Fnv1a.h"
#include "Engine/Graphics/Frame/CameraBase.h"

// Named cameras and the active one.
class CameraManager
{
public:
    static CameraManager& Instance();

    // The camera of that name, or a new one of type 0 CameraBase, 1 FPSCamera,
    // 2 the editor camera; any other type gives null.
    CameraBase* CreateCamera(const std::string& name, int type);
    CameraBase* GetCamera(const std::string& name);
    CameraBase* GetActiveCamera() const { return m_active; }
    // The name the active camera was made active by ("" before any).
    const std::string& GetActiveName() const { return m_activeName; }
    // An unknown name keeps the current camera (and is logged once per name),
    // so the drawing path always has one once the start-up camera exists.
    void SetActiveCamera(const std::string& name);
    Mat4 GetActiveView() const;
    Mat4 GetReflectedView(float height) const;
    // Forgets every camera (tests, shutdown).
    void Clear();

    // The editor installs its camera type here; until then type 2 is a plain FPS camera.
    std::function<CameraBase*()> editorCameraFactory;

private:
    CameraManager() = default;
    std::unordered_map<std::string, std::unique_ptr<CameraBase>, Fnv1a> m_cameras;
    CameraBase* m_active = nullptr;
    std::string m_activeName;
};
