/*
 * Pushes a body back into a cylinder that stands on Center and rises by Height. Update measures
 * how far the position lies outside and adds that offset to the velocity, but only while active is
 * set, which nothing here does.
 */
#include "Engine/Scripts/Player/BoundingBehaviour.h"

#include <cmath>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Physics/RigidBodyComponent.h"

HW_REGISTER_VARIABLES(BoundingBehaviour,
                      HW_VARIABLE(Center, TypeCode::Vector3, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(Height, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(Radius, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown))

BoundingBehaviour::BoundingBehaviour(ScriptComponent* owner) : Script(owner)
{}

BoundingBehaviour::~BoundingBehaviour() = default;

void BoundingBehaviour::Start()
{
    Entity* entity = owner ? owner->owner : nullptr;
    transform = entity ? entity->GetComponent<Transform>() : nullptr;
    rigidBody = entity ? entity->GetComponent<RigidBodyComponent>() : nullptr;
}

void BoundingBehaviour::Stop()
{}

void BoundingBehaviour::Update(double)
{
    if (!active || !transform)
        return;
    const Vec3 d = transform->trans_ - Center;
    float cy = 0.0f;
    if (d.y < 0.0f)
        cy = -d.y;
    else if (d.y > Height)
        cy = Height - d.y;
    const float h = std::sqrt(d.x * d.x + d.z * d.z);
    float cx = 0.0f, cz = 0.0f;
    // Between Radius / 1.1 and Radius, about 36.4 to 40, active goes off; a height correction
    // found in the same frame still applies.
    if (h > Radius)
    {
        if (h > 1.1920929e-7f)
        {
            // For Radius 40 and d = (30, 0, 40), h is 50 and the correction (-6, 0, -8), ten units
            // inwards.
            cx = d.x / h * (Radius - h);
            cz = d.z / h * (Radius - h);
        }
    }
    else if (h * 1.1f > Radius)
        active = false;
    // Corrections of length 1 or less are ignored.
    if (rigidBody && cx * cx + cy * cy + cz * cz > 1.0f)
        rigidBody->velocity += Vec3(cx, cy, cz);
}
