#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "Engine/Core/LockFreeList.h"
#include "Engine/Core/Math.h"
#include "Engine/Entity/Handle.h"
#include "Engine/Physics/BoxShape.h"
#include "Engine/Physics/Collision.h"

class ColliderComponent;
class Level;
class Scene;

// A candidate pair pushed by the broad phase; freed when the step consumes it.
struct CollisionPair
{
    const WorldShape* shape = nullptr; // the pushing collider's world box
    ColliderComponent* self = nullptr;
    ColliderComponent* other = nullptr;
    CollisionPair* next = nullptr;
};

struct RaycastHit
{
    ColliderComponent* collider = nullptr;
    float distance = 0.0f;
};

struct EntityRaycastHit
{
    Handle entity;
    float distance = 0.0f;
};

// Shared state of the box physics: colliders by scene, the box shape,
// the pending candidate pairs and the manifolds of this and the last frame.
//
// Frame order (the update order calls these): RigidBodyComponent::IntegrateForces,
// ColliderComponent::Update, ColliderComponent::BroadPhase (parallel chunks),
// then Step, Solve and ColliderComponent::DispatchEvents on the main thread, and
// later RigidBodyComponent::IntegrateVelocity (parallel chunks).
class PhysicsWorld
{
public:
    static PhysicsWorld& Instance();

    // Builds the box shape under key 0 (and its debug buffers when a GL context is current).
    void Init();
    // Deletes the shapes and their buffers and gives their memory back.
    void Shutdown();

    // Narrow phase: turns this frame's candidate pairs into manifolds.
    void Step();
    // Contact test of one pair; info.a and info.b are set by the caller and
    // may come back swapped so that the reference face is A's.
    bool TestPair(const CollisionPair& pair, CollisionInfo& info);
    // Contact marking, warm start and 10 impulse iterations over the manifolds,
    // with the update's time step.
    void Solve();
    void Solve(double dt);

    // Lock-free; called by the broad phase from any thread.
    void PushPair(const WorldShape* shape, ColliderComponent* self, ColliderComponent* other);

    // Collider table. Colliders add themselves when built and leave when
    // stopped or destroyed; a level change clears the table.
    void AddCollider(Scene* scene, ColliderComponent* collider);
    void RemoveCollider(Scene* scene, ColliderComponent* collider);
    void ClearColliders();
    std::size_t ColliderCount() const { return colliders.size(); }
    const std::multimap<Scene*, ColliderComponent*>& Colliders() const { return colliders; }
    // The colliders of one scene in a flat list (any order), for the broad phase.
    const std::vector<ColliderComponent*>& SceneColliders(Scene* scene) const;

    // Drops every pointer to a collider that is going away from the manifolds.
    void ForgetCollider(ColliderComponent* collider);

    BoxShape* GetShape(int key = 0) const;

    // Every collider of every scene except IgnoreRaycast ones, in table order.
    std::vector<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance) const;
    // Entities with a Transform and no UIRenderer of the level in use (the
    // edited one while editing, else the current one), scene by scene.
    std::vector<EntityRaycastHit> RaycastEntities(const Vec3& origin, const Vec3& direction, float maxDistance) const;
    std::vector<EntityRaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance) const
    {
        return RaycastEntities(origin, direction, maxDistance);
    }
    // Every entity with a Transform of the current level.
    std::vector<EntityRaycastHit> RaycastCurrentLevel(const Vec3& origin, const Vec3& direction,
                                                      float maxDistance) const;
    std::vector<EntityRaycastHit> RaycastFirst(const Vec3& origin, const Vec3& direction, float maxDistance) const
    {
        return RaycastCurrentLevel(origin, direction, maxDistance);
    }
    static std::vector<EntityRaycastHit> RaycastLevel(const Level* level, const Vec3& origin, const Vec3& direction,
                                                      float maxDistance, bool skipUI);

    const std::vector<CollisionInfo>& Manifolds() const { return manifolds; }
    const std::vector<CollisionInfo>& PreviousManifolds() const { return previousManifolds; }

    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

private:
    PhysicsWorld() = default;
    ~PhysicsWorld();

    std::multimap<Scene*, ColliderComponent*> colliders;
    std::unordered_map<Scene*, std::vector<ColliderComponent*>> sceneColliders;
    std::map<int, BoxShape*> shapes;
    std::vector<CollisionInfo> manifolds;
    std::vector<CollisionInfo> previousManifolds;
    LockFreeList<CollisionPair> pending; // pushed by the broad phase's workers
    std::vector<CollisionPair*> drained;
};
