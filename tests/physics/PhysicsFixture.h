#pragma once

#include <deque>
#include <string>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Handle.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "tests/support/TestEntity.h"

class Scene;

// Entities with colliders and bodies in one scene, stepped frame by frame in
// the update order's physics sequence.
class PhysicsScene
{
public:
    explicit PhysicsScene(Scene* scene = nullptr);
    ~PhysicsScene();

    struct Desc
    {
        std::string name = "Box";
        Vec3 position;
        Vec3 scale{1, 1, 1};
        Vec3 rotation;
        bool body = true;
        bool collider = true;
        float gravity = 0.0f;
    };
    Entity* Add(const Desc& desc);
    Entity* AddFloor(float top = 0.0f);

    // One running frame: forces, collider boxes, broad phase, step, solve,
    // events, then velocity integration. Passes run over `workers` threads.
    void Frame(double dt, unsigned workers = 1);
    void Frames(int count, double dt, unsigned workers = 1);

    static RigidBodyComponent* Body(Entity* e) { return e->GetComponent<RigidBodyComponent>(); }
    static ColliderComponent* Collider(Entity* e) { return e->GetComponent<ColliderComponent>(); }
    static Transform* Place(Entity* e) { return e->GetComponent<Transform>(); }

    Scene* scene;
    std::vector<Entity*> entities;

private:
    template <class F>
    void Pass(unsigned workers, F&& f);

    std::deque<TestEntity> owned; // entities point at their own handle
};
