#pragma once

#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Physics/BoxShape.h"

class ColliderComponent;

struct ContactPoint
{
    Vec3 position;
    float separation = 0.0f;
    float normalImpulse = 0.0f;
    float tangentImpulse[2] = {0.0f, 0.0f};
    float bias = 0.0f;
    float normalMass = 0.0f;
    float tangentMass[2] = {0.0f, 0.0f};
    Vec3 leverA;
    Vec3 leverB;
    int featureId = 0;
};

// One manifold: the contact of collider A with collider B this frame.
struct CollisionInfo
{
    ColliderComponent* a = nullptr;
    ColliderComponent* b = nullptr;
    Vec3 normal; // from A towards B
    float separation = 0.0f;
    std::vector<ContactPoint> contacts;
    float friction = 0.0f;
    float restitution = 0.0f;
    Vec3 tangent1;
    Vec3 tangent2;
    Mat3 invInertiaA;
    Mat3 invInertiaB;
};

namespace Collision
{
inline constexpr float SmallLength = 1.1920929e-7f;

// What the box test needs to know of one collider.
struct BoxView
{
    const WorldShape* shape = nullptr;
    const BoxShape* box = nullptr;
    Vec3 position; // the entity's trans_
};

// Separating-axis test of two oriented boxes. On overlap fills normal,
// separation, contact points and tangents of info and returns true; when
// the reference face belongs to b, swapped is set (the caller swaps its
// colliders so that the reference face is always A's).
bool TestBoxes(const BoxView& a, const BoxView& b, CollisionInfo& info, bool& swapped);

// t1, t2 perpendicular to n; the solver's own rule, not the maths library's.
void ComputeTangents(const Vec3& n, Vec3& t1, Vec3& t2);

// Slab test against an axis-aligned box. direction must be unit length.
// Returns true with the entry distance when the ray enters the box from
// outside; a ray starting inside or on the box does not hit it.
bool RayBox(const Vec3& origin, const Vec3& direction, const Vec3& boxMin, const Vec3& boxMax, float& enter);

// One side of a contact as the impulse solver sees it. A missing body
// points at scratch zeros and is never written.
struct SolverBody
{
    Vec3* velocity = nullptr;
    Vec3* angular = nullptr;
    Vec3 position;
    float invMass = 0.0f;
    Mat3 invInertia;      // zero unless the body rotates
    bool movable = false; // exists and is not kinematic
    bool rotates = false; // movable with PhysicsRot
};

// Lever arms, effective masses, bias and the warm-start impulse of a manifold.
// applyImpulses is false for ghost pairs and pairs without bodies.
void PreStep(CollisionInfo& info, SolverBody& a, SolverBody& b, float dt, bool applyImpulses);
// One pass over the points of a manifold: friction, then the normal impulse.
void ApplyImpulses(CollisionInfo& info, SolverBody& a, SolverBody& b);
} // namespace Collision
