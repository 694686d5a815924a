#pragma once

#include "Engine/Core/Math.h"
#include "Engine/Entity/Reflection.h"

class Entity;

// Placement of an entity: world position, rotation (Euler degrees) and scale,
// and the same three relative to a parent. Without a parent only the world
// values count; under one (local_ true) the local values are the authority and
// the hierarchy pass derives the world values from them.
class Transform
{
    HW_REFLECTED_CLASS(Transform)

public:
    explicit Transform(Entity* owner) : owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // Start and stop hooks: a placement has nothing to start or stop.
    void Start() {}
    void Stop() {}

    // Rotation matrix of rot_.
    Mat4 GetRotationMatrix() const { return Quat::FromEuler(rot_).ToMatrix(); }
    // Translation x rotation x scale of the world values.
    Mat4 GetWorldMatrix() const;

    Entity* owner;
    bool active = true;

    Vec3 trans_{0.0f, 0.0f, 0.0f};
    Vec3 rot_{0.0f, 0.0f, 0.0f};
    Vec3 sca_{1.0f, 1.0f, 1.0f};
    bool local_ = false;
    Vec3 ltrans_{0.0f, 0.0f, 0.0f};
    Vec3 lrot_{0.0f, 0.0f, 0.0f};
    Vec3 lsca_{1.0f, 1.0f, 1.0f};
};
