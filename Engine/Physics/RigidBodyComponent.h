#pragma once

#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Entity/Component.h"
#include "Engine/Entity/Reflection.h"

class Entity;
class Transform;

// Moves its entity under gravity, forces and contact impulses.
class RigidBodyComponent : public Component<RigidBodyComponent, Transform>
{
public:
    HW_REFLECTED_VARIABLES(RigidBodyComponent)

    static constexpr float Gravity = 9.81f;

    // Whether the entity named "Player" may move this frame; the game installs
    // its answer before start-up. Without one the player moves like any body.
    // Read by the parallel integration pass.
    static inline bool (*playerMayMove)() = nullptr;

    explicit RigidBodyComponent(Entity* owner);
    ~RigidBodyComponent();

    void Serialize(XMLHandle& element) { SerializeVariables(element); }
    // Reads the variables, then recomputes the inertia.
    void Deserialize(XMLHandle& element);
    // No start hook: the body joins the list when it is made.
    void Start() {}
    // Stop hook: leaves the body list.
    void Stop();

    // Inertia of a unit-mass box with edges twice the transform's scale.
    void ComputeInertia();
    // Force and gravity into velocity, before the collision passes.
    void IntegrateForces(double dt);
    // Velocity into the Transform, after the solver and the events.
    void IntegrateVelocity(double dt);

    // The solver's factor: 1 / mass, and 0 (immovable) for a kinematic body or
    // a mass that is not a positive number.
    float InverseMass() const;

    void AddForce(const Vec3& f) { force += f; }
    void AddTorque(const Vec3& t) { torque += t; }

    Entity* owner;
    Vec3 force;
    Vec3 velocity;
    Vec3 acceleration;
    Vec3 torque;
    Mat3 inertia;
    Vec3 angularVelocity;

    float mass = 1.0f;
    float gravity = 0.0f;
    float restitution = 0.0f;
    bool Kinematic = false;
    float Friction = 0.01f;
    bool LockX = false;
    bool LockY = false;
    bool LockZ = false;
    bool PhysicsRot = false;

    Mat3 worldInvInertia;
    Mat3 invInertia;
};

// Every rigid body, in creation order.
class RigidBodyRegistry
{
public:
    static RigidBodyRegistry& Instance();

    void Add(RigidBodyComponent* body);
    // Removes the first entry that is body.
    void Remove(RigidBodyComponent* body);
    bool Contains(const RigidBodyComponent* body) const;
    const std::vector<RigidBodyComponent*>& Bodies() const { return bodies; }

    // The contact solver of the frame (PhysicsWorld::Solve).
    static void SolveContacts();

private:
    RigidBodyRegistry() = default;
    std::vector<RigidBodyComponent*> bodies;
};
