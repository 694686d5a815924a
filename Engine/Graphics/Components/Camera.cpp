/*
 * Creates the component's camera in the camera manager once and copies the entity's placement into
 * it.
 */
#include "Engine/Graphics/Components/Camera.h"

#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Frame/CameraManager.h"

Camera::Camera(Entity* o) : Component<Camera, Transform>(o), owner(o)
{}

void Camera::RegisterCamera()
{
    // A second call keeps the existing camera and does not notify again.
    if (camera)
        return;
    if (cameraRegistered)
        cameraRegistered(cam_name);
    camera = CameraManager::Instance().CreateCamera(cam_name, 0);
    // Init runs before the copies, so it cannot overwrite them. The placement is copied only here,
    // so later moves of the entity do not reach the camera through this component.
    camera->Init();
    camera->fov = fieldOfView;
    const Transform* t = Get<Transform>();
    if (t)
    {
        camera->position = t->trans_;
        camera->pitch = t->rot_.x;
        camera->yaw = t->rot_.y;
        camera->roll = t->rot_.z;
    }
}

HW_REGISTER_VARIABLES(Camera, HW_VARIABLE(cam_name, TypeCode::String, VariableFlags::Shown),
                      HW_VARIABLE(fieldOfView, TypeCode::Float, VariableFlags::Shown));
