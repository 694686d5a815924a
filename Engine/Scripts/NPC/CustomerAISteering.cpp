// The early update: the greeting wave and the steering along the waypoints
// (worker threads).
#include <atomic>
#include <cmath>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/NPC/CustomerAI.h"
#include "Engine/Scripts/NPC/CustomerAIDetail.h"
#include "Game/GameController.h"

using CustomerAIDetail::Clamped;
using CustomerAIDetail::FacingRotation;

namespace
{
// The name is looked up once, on the first call, and kept. Steering runs on worker threads, and
// the language guarantees that a function-local static is initialised by one thread while the
// others wait.
int PatrolNPCArchetype()
{
    static const int index = Factory::Instance().GetArchetypeIndex("PatrolNPC");
    return index;
}
} // namespace

// ---------------------------------------------------------------------------
// Early update: greeting and steering (worker threads)

void CustomerAI::EarlyUpdate(double dt)
{
    // Greet and Steer both dereference these two without checking them again.
    if (!transform || !body)
        return;
    const float step = static_cast<float>(dt);
    // A greeting that took this frame over has zeroed the velocity; steering on top of it would
    // push the customer out of its stand.
    if (Greet(step))
        return;
    Steer(step);
}

// Works in two parts: first the distance and the lock decide whether a greeting begins, goes on or
// ends, then the wave is acted out. Returns true when the frame belongs to the greeting.
bool CustomerAI::Greet(float dt)
{
    enum Result
    {
        None,
        Begin,
        Continue,
        End
    } result = None;

    Vec3 d;
    bool near = false;
    // With greetAllowed off, near stays false, so a greeting already running falls into the End
    // branch below and gives the lock back.
    if (greetAllowed)
    {
        if (Entity* player = GameController::Instance().playerRef.Get<Entity>())
        {
            if (const Transform* t = player->GetComponent<Transform>())
            {
                d = t->trans_ - transform->trans_;
                // Compared as squares to save the root: 14400 is 120 units squared.
                near = d.LengthSquared() < 14400.0f;
            }
        }
    }
    if (near)
    {
        if (greeting)
            result = Continue;
        else
        {
            bool expected = false;
            // Only the caller that turns greetLock from false to true may begin. A customer that
            // finds it taken keeps result at None, walks on and tries again next frame.
            if (greetLock.compare_exchange_strong(expected, true))
            {
                greeting = true;
                result = Begin;
            }
        }
    }
    else if (greeting)
    {
        greeting = false;
        greetLock.exchange(false);
        result = End;
    }

    // Tested after the lock handling on purpose: a customer that has left Wander still has to
    // release the lock, but must not wave.
    if (result == None || stateMachine.currentId != CustomerState::Wander)
        return false;

    BillboardComponent* emote = nullptr;
    // The bubble is looked for on the first child only. Without one the greeting still runs, just
    // with no bubble.
    if (hierarchy && !hierarchy->children.empty())
        if (Entity* child = hierarchy->children.front().Get<Entity>())
            emote = child->GetComponent<BillboardComponent>();

    switch (result)
    {
    case Begin:
        if (emote)
        {
            emote->m_active = true;
            emote->animation.Reset();
        }
        greetTimer = 0.0f;
        greetFrame = 0;
        Play("Wave");
        break;
    case Continue:
        greetTimer += dt;
        // Subtracting 0.2 instead of zeroing carries the remainder over. greetFrame goes 0, 1, 2
        // at about 0.2 and 0.4 seconds, and the block below turns 2 into 3 in the same call, which
        // ends the stepping.
        if (greetFrame <= 1 && greetTimer > 0.2f)
        {
            greetTimer -= 0.2f;
            if (emote)
                emote->animation.Step(1);
            greetFrame += 1;
        }
        if (greetFrame == 2)
        {
            if (emote)
                emote->animation.SetFrame(2);
            greetFrame = 3;
        }
        else if (greetTimer > 5.0f)
        {
            // Reached about 5.4 seconds after the start, as the two animation steps took 0.4 off
            // the timer. The end itself comes with the next call, through the End branch.
            greetAllowed = false;
        }
        break;
    case End:
        if (emote)
            emote->m_active = false;
        Play("Run");
        break;
    default:
        break;
    }
    // Stand still facing the player while waving.
    body->velocity = Vec3();
    pendingRotation = FacingRotation(d);
    rotationPending = true;
    return true;
}

// With perStep, v is a velocity change to be completed within one frame. For v = -3, mass 2 and a
// frame of 0.02 the force is -3 / 0.02 * 2 = -300, which takes 3 off the speed in that time.
// Without it, v acts as a plain acceleration.
void CustomerAI::ApplySteering(Vec3 v, bool perStep)
{
    if (!body)
        return;
    // Clamped before the division, so speed limits the change of velocity and not the much larger
    // force.
    v = Clamped(v, speed);
    if (perStep)
    {
        // A frame without time has no step to divide by.
        const double dt = FrameClock::Instance().m_scaledDt;
        if (!(dt > 0.0))
            return;
        v /= static_cast<float>(dt);
    }
    body->AddForce(v * body->mass);
}

// Follows the front waypoint by adding forces, never by setting the velocity. Each frame ends in
// one of three ways: the waypoint is reached, an obstacle is braked for, or the customer is drawn
// to the waypoint.
void CustomerAI::Steer(float dt)
{
    if (moveMode == Stopped || waypoints.empty())
        return;

    const Vec3 v = body->velocity;
    const bool still = v.LengthSquared() < 0.001f;
    const Vec3 p = transform->trans_;
    const Vec3 w = waypoints.front();
    // Height is left out, so a waypoint above or below the customer's origin can still be reached.
    const Vec3 d(w.x - p.x, 0.0f, w.z - p.z);
    const float radius = arriveFactor * speed;
    const Vec3 s(v.x * dt, 0.0f, v.z * dt);

    // Reached when inside the arrival radius, or when this frame's step
    // passes through it.
    bool reached = radius * radius > d.LengthSquared();
    if (!reached && s.LengthSquared() >= 0.1f)
    {
        const float a = d.LengthSquared();
        const float b = 2.0f * d.Dot(s);
        const float c = s.LengthSquared() - radius * radius;
        const float discriminant = b * b - 4.0f * a * c;
        if (a > 0.0f && discriminant >= 0.0f)
        {
            const float t = (-b - std::sqrt(discriminant)) / (2.0f * a);
            reached = t >= 0.0f && t <= 1.0f;
        }
    }

    if (reached)
    {
        waypoints.pop_front();
        // Only the last waypoint raises arrived, which the state updates poll, and brakes the
        // walk. Passing an earlier one just removes it.
        if (waypoints.empty())
        {
            arrived = true;
            ApplySteering(Vec3(-v.x, 0.0f, -v.z), true);
        }
    }
    else
    {
        bool seek = true;
        if (moveMode != Direct)
        {
            Vec3 direction(v.x, 0.0f, v.z);
            // A velocity near zero gives the ray no direction, so the heading comes from the
            // model's rotation.
            if (still)
            {
                const Mat4 r = transform->GetRotationMatrix();
                direction = Vec3(r.m[2], r.m[6], r.m[10]);
            }
            const Entity* self = owner->owner;
            const ColliderComponent* obstacle = nullptr;
            float h = 0.0f;
            for (const RaycastHit& hit : PhysicsWorld::Instance().Raycast(p, direction, lookAhead))
            {
                const Entity* other = hit.collider->GetOwner();
                // The ray starts inside the customer and may report its own collider.
                if (other == self)
                    continue;
                if (hit.collider->active || (other && other->archetypeIndex == PatrolNPCArchetype()))
                {
                    obstacle = hit.collider;
                    h = hit.distance;
                    break;
                }
            }
            if (obstacle)
            {
                seek = false;
                // Braking grows as the obstacle nears: with lookAhead 120 and a hit at 30, u is
                // 0.75 and three quarters of the velocity are opposed.
                const float u = 1.0f - h / lookAhead;
                Vec3 brake(-v.x * u, 0.0f, -v.z * u);
                if (moveMode == Walk)
                {
                    // Step sideways, away from the obstacle.
                    const Vec3 side = Normalize(Vec3(direction.z, 0.0f, -direction.x));
                    const Vec3 r = obstacle->transform->trans_ - p;
                    // r.Dot(side) tells on which side the obstacle lies. Walking along +z, side is
                    // +x; an obstacle 20 to that side gives a push of -20 along x.
                    const Vec3 steer = Clamped(side * -r.Dot(side) + brake, speed);
                    body->AddForce(steer * body->mass);
                }
                else
                {
                    if (h < arriveFactor * speed)
                        brake = Vec3(-v.x, 0.0f, -v.z);
                    ApplySteering(brake, true);
                }
            }
        }
        if (seek)
        {
            const float distance = d.Length();
            // Slows down near the waypoint, but not below 0.7. With speed 100, a distance of 90
            // gives 0.81, while 80 would give 0.64 and is raised to 0.7.
            const float slow = distance >= speed ? 1.0f : std::max(0.7f, (distance / speed) * (distance / speed));
            const Vec3 toward = distance > Math::Epsilon ? d / distance : Vec3();
            // Wanted velocity minus current velocity: the pull fades to nothing once the customer
            // moves as it should.
            const Vec3 steer = Clamped(toward * speed * slow - Vec3(v.x, 0.0f, v.z), speed);
            body->AddForce(steer * body->mass);
        }
    }

    // A standing customer keeps its last facing, as its velocity names no direction.
    if (!still)
    {
        pendingRotation = FacingRotation(v);
        rotationPending = true;
    }
}

