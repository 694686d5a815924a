/*
 * Gives a body one constant velocity and wraps its position at the world's edge. The physics body
 * does the moving; Update only sets the velocity once and then checks the bounds.
 */
#include "Engine/Scripts/World/CloudBehaviour.h"

#include "Engine/Core/Random.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Physics/RigidBodyComponent.h"

HW_REGISTER_VARIABLES(CloudBehaviour, HW_VARIABLE(Speed, TypeCode::Float, VariableFlags::Shown))

namespace
{
constexpr float WorldEdge = 30000.0f;
}

CloudBehaviour::CloudBehaviour(ScriptComponent* owner) : Script(owner)
{}

CloudBehaviour::~CloudBehaviour() = default;

void CloudBehaviour::Start()
{
    transform = owner->owner->GetComponent<Transform>();
    body = owner->owner->GetComponent<RigidBodyComponent>();
    updateHint = transform ? &transform->trans_ : nullptr;
}

void CloudBehaviour::Stop()
{}

void CloudBehaviour::Update(double)
{
    if (!cloudStarted)
    {
        driftDirection = Vec3(1.0f, 0.0f, 0.0f);
        // Drawn once per instance, replacing the saved Speed; crossing the 60000 units takes 800
        // to 1200 s.
        Speed = RandomRange<float>(50.0f, 75.0f);
        if (body)
            body->velocity = driftDirection * Speed;
        cloudStarted = true;
    }
    if (!transform)
        return;
    Vec3& p = transform->trans_;
    // The tests are strict, so a cloud put exactly on the far edge is not sent straight back:
    // 30001 becomes -30000, which is not below -30000.
    if (p.x > WorldEdge)
        p.x = -WorldEdge;
    if (p.z > WorldEdge)
        p.z = -WorldEdge;
    if (p.x < -WorldEdge)
        p.x = WorldEdge;
    if (p.z < -WorldEdge)
        p.z = WorldEdge;
}
