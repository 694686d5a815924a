#include "Engine/Scripts/Player/CameraController.h"

#include <algorithm>

#include "Engine/Core/Application.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Frame/CameraBase.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Scripting/ScriptReferences.h"
#include "Engine/Scripts/Player/PlayerSupport.h"
#include "Game/GameController.h"

HW_REGISTER_VARIABLES(CameraController,
                      HW_VARIABLE(xSensitivity, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(ySensitivity, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(yMinAngle, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(yMaxAngle, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(offsetFromPlayer, TypeCode::Vector3, VariableFlags::Marked | VariableFlags::Shown))

namespace
{
// v turned by the unit quaternion q.
Vec3 Rotate(const Quat& q, const Vec3& v)
{
    const Vec3 u(q.x, q.y, q.z);
    const Vec3 t = u.Cross(v) * 2.0f;
    return v + t * q.w + u.Cross(t);
}
} // namespace

CameraController::CameraController(ScriptComponent* owner) : Script(owner)
{}

CameraController::~CameraController()
{
    ScriptReferences::Forget(player);
}

void CameraController::Serialize(XMLHandle& element)
{
    SerializeVariables(element);
    ScriptReferences::Write(element, "player", player);
}

void CameraController::Deserialize(XMLHandle& element)
{
    DeserializeVariables(element);
    ScriptReferences::Read(element, "player", player);
}

void CameraController::Start()
{
    entity = owner ? owner->owner : nullptr;
    if (!entity)
        return;
    transform = entity->GetComponent<Transform>();
    camera = entity->GetComponent<Camera>();
    if (camera)
        camera->RegisterCamera();
    pad = &InputManager::Instance().gamepad;
    Entity* playerEntity = player.Get<Entity>();
    playerTransform = playerEntity ? playerEntity->GetComponent<Transform>() : nullptr;
    if (!playerTransform)
        HW_LOG("The follow camera has no player; it stays where it is");
    gameController = &GameController::Instance();
    yaw = 0.0f;
    pitch = 0.0f;
    pullIn = 0.0f;

    const std::string& level = PlayerSupport::LevelOf(entity);
    const std::string& previous = gameController->previousLevelName;
    Vec3 r;
    if (level == "Interior")
        r = previous == "Exterior" ? Vec3(-4.5f, 20.8f, 0.0f) : Vec3(-26.8f, -32.9f, 0.0f);
    // Out of the kitchen the camera stands south-west of the door, past the
    // town's fence corner: level with the player's middle it saw him through
    // the rails, so it looks down as steeply as the other way in.
    else if (level == "Exterior")
        r = previous == "Interior" ? Vec3(-13.5f, 145.0f, 0.0f) : Vec3(-13.5f, 0.6f, 0.0f);
    else if (transform)
        r = transform->rot_;
    if (transform)
        transform->rot_ = r;
    yaw = 180.0f - r.y;
    pitch = -r.x;
}

void CameraController::Stop()
{}

void CameraController::Update(double)
{
    if (!gameController || !gameController->playEnabled)
        return;
    if (!player.Get<Entity>() || !playerTransform || !transform)
        return;
    Orbit();
    // Measured along the line just placed and applied at once: a camera
    // placed with last frame's pull-in would sit inside an obstacle the
    // player has just turned or walked against, for a frame.
    const float measured = MeasurePullIn();
    if (measured != pullIn)
    {
        pullIn = measured;
        Place();
    }
}

float CameraController::MeasurePullIn() const
{
    const float d0 = offsetFromPlayer.Length();
    // The line from the player along the orbit: where the camera goes, also
    // when an obstacle at the player has pulled it all the way in.
    const Vec3 dir = Rotate(Quat::FromEuler(Vec3(pitch, yaw, 0.0f)), Vec3(0.0f, 0.0f, -1.0f));

    static const std::int32_t ignore = TagRegistry::Instance().GetTagIndex("IgnoreTransparency");
    float nearest = 0.0f;
    for (const RaycastHit& hit : PhysicsWorld::Instance().Raycast(playerTransform->trans_, dir, d0))
    {
        const Entity* e = hit.collider ? hit.collider->GetOwner() : nullptr;
        // A switched-off collider (a hidden person, a town stage not built)
        // is nothing to look past: the rays still report it.
        if (!e || e->tags.count(ignore) || !hit.collider->active)
            continue;
        // The hits come in table order: the nearest obstacle decides.
        nearest = std::max(nearest, std::clamp(d0 - hit.distance, 0.0f, d0));
    }
    return nearest;
}

void CameraController::Orbit()
{
    if (PlayerSupport::LevelOf(entity) == "Interior" && gameController->uiState != "PlayerCamera")
        return;
    const float sx = pad->analog[PadAnalog::RX];
    const float sy = pad->analog[PadAnalog::RY];
    yaw -= xSensitivity * sx;
    pitch = std::clamp(pitch + ySensitivity * sy, yMinAngle, yMaxAngle);
    transform->rot_.y += xSensitivity * sx;
    transform->rot_.x = std::clamp(transform->rot_.x - ySensitivity * sy, yMinAngle, yMaxAngle);
    Place();
}

void CameraController::Place()
{
    if (PlayerSupport::LevelOf(entity) == "Interior" && gameController->uiState != "PlayerCamera")
        return;
    const Quat q = Quat::FromEuler(Vec3(pitch, yaw, 0.0f));
    const float d0 = offsetFromPlayer.Length();
    transform->trans_ = playerTransform->trans_ + Rotate(q, Vec3(0.0f, 0.0f, pullIn - d0));
    if (camera && camera->camera)
    {
        camera->camera->position = transform->trans_;
        camera->camera->pitch = transform->rot_.x;
        camera->camera->yaw = transform->rot_.y;
        camera->camera->roll = transform->rot_.z;
    }
}
