/*
 * Moves rigid bodies in two steps placed around the contact solver, and keeps the list of live
 * bodies. IntegrateForces turns the gathered force, torque and gravity into velocity and refreshes
 * the world-space inverse inertia; IntegrateVelocity later moves the Transform by the velocity it
 * finds. The inverse inertia starts from the box tensor worked out when the variables are read. A
 * body enters the registry in its constructor and leaves it in Stop or in its destructor,
 * whichever runs first.
 */
#include "Engine/Physics/RigidBodyComponent.h"

#include <algorithm>
#include <cmath>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Physics/PhysicsWorld.h"

HW_REGISTER_VARIABLES(RigidBodyComponent,
                      HW_VARIABLE(gravity, TypeCode::Float, VariableFlags::Shown | VariableFlags::Range01),
                      HW_VARIABLE(restitution, TypeCode::Float, VariableFlags::Shown | VariableFlags::Range01),
                      HW_VARIABLE(mass, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(Kinematic, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(Friction, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(LockX, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(LockY, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(LockZ, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(PhysicsRot, TypeCode::Bool, VariableFlags::Shown));

namespace
{
Mat3 RotationOf(const Vec3& euler)
{
    return Quat::FromEuler(euler).ToMatrix().Rotation();
}

// Inverse by cofactors; a singular tensor (a zero scale) gives zero, so
// such a body simply does not turn.
Mat3 Inverse(const Mat3& a)
{
    // The first row's cofactors serve twice: they give the determinant and, scaled by 1 / det, the
    // first column of the inverse. For diag(2, 4, 5), c00 is 20 and det is 40, so the first entry
    // becomes 0.5.
    const float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    const float c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    const float c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    const float det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
    if (det == 0.0f || !std::isfinite(det))
        return Mat3(0, 0, 0, 0, 0, 0, 0, 0, 0);
    const float s = 1.0f / det;
    return Mat3(c00 * s, (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) * s, (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) * s,
                c01 * s, (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) * s, (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) * s,
                c02 * s, (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) * s, (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) * s);
}
} // namespace

RigidBodyComponent::RigidBodyComponent(Entity* owner) : Component(owner), owner(owner)
{
    RigidBodyRegistry::Instance().Add(this);
}

RigidBodyComponent::~RigidBodyComponent()
{
    // Also when no stop hook ran (editor removal, unstarted entities).
    RigidBodyRegistry::Instance().Remove(this);
}

void RigidBodyComponent::Stop()
{
    RigidBodyRegistry::Instance().Remove(this);
}

void RigidBodyComponent::Deserialize(XMLHandle& element)
{
    DeserializeVariables(element);
    ComputeInertia();
}

// A box with edges 2s has (h * h + d * d) / 12 per axis, hence the factors of 4. A scale of (1, 2,
// 3) gives ixx = (16 + 36) / 12 = 4.33. Run it again after a change of scale, or the old tensor
// stays in use.
void RigidBodyComponent::ComputeInertia()
{
    const Vec3& s = transform->sca_;
    constexpr float twelfth = 0.083333336f;
    const float ixx = (4 * s.y * s.y + 4 * s.z * s.z) * twelfth;
    const float iyy = (4 * s.x * s.x + 4 * s.z * s.z) * twelfth;
    const float izz = (4 * s.x * s.x + 4 * s.y * s.y) * twelfth;
    const Mat3 r = RotationOf(transform->lrot_);
    inertia = r * Mat3(ixx, 0, 0, 0, iyy, 0, 0, 0, izz) * r.Transposed();
    invInertia = Inverse(inertia);
}

float RigidBodyComponent::InverseMass() const
{
    // Written as !(mass > 0) so that NaN is caught along with zero and negative values. A mass of
    // 4 gives 0.25.
    if (Kinematic || !(mass > 0.0f) || !std::isfinite(mass))
        return 0.0f;
    return 1.0f / mass;
}

void RigidBodyComponent::IntegrateForces(double dt)
{
    const float step = static_cast<float>(dt);
    const Mat3 r = RotationOf(transform->rot_);
    worldInvInertia = r * invInertia * r.Transposed();
    // A mass that is not a positive number makes the body immovable (the
    // solver gives it no impulse either): neither force nor gravity moves it.
    const bool immovable = !(mass > 0.0f) || !std::isfinite(mass);
    // The gravity member scales 9.81 and does not depend on mass. With mass 2, force (10, 0, 0)
    // and gravity 1 this gives (5, -9.81, 0).
    acceleration = immovable ? Vec3() : force / mass + Vec3(0.0f, -Gravity * gravity, 0.0f);
    velocity += acceleration * step;
    if (PhysicsRot)
        angularVelocity += worldInvInertia * torque * step;
    // Force and torque last for one step, so a steady push has to be added again before each call.
    force = Vec3();
    torque = Vec3();
}

void RigidBodyComponent::IntegrateVelocity(double dt)
{
    const float step = static_cast<float>(dt);
    Vec3 v = velocity;
    Vec3 w = angularVelocity;
    // A lock stops both movement along its axis and rotation about it.
    if (LockX)
        v.x = w.x = 0.0f;
    if (LockY)
        v.y = w.y = 0.0f;
    if (LockZ)
        v.z = w.z = 0.0f;

    Transform& t = *transform;
    // The move below changes trans_ and rot_, so the hierarchy's world update comes before it and
    // its local update after it.
    HierarchyComponent* hierarchy = t.local_ ? owner->GetComponent<HierarchyComponent>() : nullptr;
    if (hierarchy)
        hierarchy->UpdateWorldTransform(false);

    // While the player is held its linear velocity is dropped too, so it does not build up and
    // burst out on release.
    if (owner->name != "Player" || !playerMayMove || playerMayMove())
        t.trans_ += v * step;
    else
        v = Vec3();

    if (PhysicsRot)
    {
        Quat q;
        q.Integrate(w, step);
        t.rot_ = (q * Quat::FromEuler(t.rot_)).ToEuler();
    }

    if (hierarchy)
        hierarchy->UpdateLocalTransform(false);

    // The locked or held values are written back, so blocked motion does not carry over into the
    // next step.
    velocity = v;
    angularVelocity = w;
}

RigidBodyRegistry& RigidBodyRegistry::Instance()
{
    static RigidBodyRegistry instance;
    return instance;
}

void RigidBodyRegistry::Add(RigidBodyComponent* body)
{
    bodies.push_back(body);
}

void RigidBodyRegistry::Remove(RigidBodyComponent* body)
{
    // A body that is not listed is ignored, which lets the destructor run after Stop. Erasing from
    // the middle keeps creation order.
    auto it = std::find(bodies.begin(), bodies.end(), body);
    if (it != bodies.end())
        bodies.erase(it);
}

bool RigidBodyRegistry::Contains(const RigidBodyComponent* body) const
{
    // Only addresses are compared, so the pointer may be that of a body already destroyed.
    return std::find(bodies.begin(), bodies.end(), body) != bodies.end();
}

void RigidBodyRegistry::SolveContacts()
{
    PhysicsWorld::Instance().Solve();
}
