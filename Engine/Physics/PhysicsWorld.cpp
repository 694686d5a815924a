/*
 * Turns queued candidate pairs into contact manifolds, resolves them with impulses written
 * straight into the rigid bodies, and answers raycasts. PushPair queues nodes, Step drains them
 * into manifolds, and Solve works on that list, so Step has to run first in a frame. Step also
 * keeps the last frame's manifolds, from which Solve takes its starting impulses. Registered
 * colliders sit in two tables, a multimap and a flat list per scene, which have to change
 * together. The tables, pairs and manifolds hold raw collider pointers, so a dying collider must
 * be taken out of them.
 */
#include "Engine/Physics/PhysicsWorld.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <unordered_map>
#include <utility>

#include "Engine/Core/FrameClock.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/RigidBodyComponent.h"

// A forward declaration is enough, as the type serves just as a template argument of HasComponent.
class UIRenderer;

namespace
{
Vec3 zeroVelocity;
Vec3 zeroAngular;

const Mat3 ZeroMatrix(0, 0, 0, 0, 0, 0, 0, 0, 0);

// Returns false for a direction too short to normalize, and for a NaN length, since the comparison
// then fails. In that case out holds the input unchanged and must not be used as a unit vector.
bool NormalizedDirection(const Vec3& direction, Vec3& out)
{
    out = direction;
    if (out.Length() > Collision::SmallLength)
    {
        out.Normalize();
        return true;
    }
    return false;
}

void CreateDebugBuffers(BoxShape& box)
{
    // Only with a live context whose entry points are loaded.
    if (!SDL_GL_GetCurrentContext() || !glGenVertexArrays || !glGenBuffers)
        return;
    // Twelve edges as index pairs: the loop 0-1-2-3, the loop 4-5-6-7, then the links from i to i
    // + 4, such as 3 to 7. This relies on the corner order that Build gives.
    static const unsigned short lines[24] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7};
    float vertices[24];
    for (int i = 0; i < 8; ++i)
    {
        vertices[3 * i + 0] = box.corners[i].x;
        vertices[3 * i + 1] = box.corners[i].y;
        vertices[3 * i + 2] = box.corners[i].z;
    }
    glGenVertexArrays(1, &box.vertexArray);
    glBindVertexArray(box.vertexArray);
    glGenBuffers(1, &box.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, box.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glGenBuffers(1, &box.indexBuffer);
    // The vertex array records the index buffer binding, so this bind has to come while the array
    // is bound, and the array is released before anything else binds an index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, box.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(lines), lines, GL_STATIC_DRAW);
    glBindVertexArray(0);
}

void DeleteDebugBuffers(BoxShape& box)
{
    if (!SDL_GL_GetCurrentContext())
        return;
    if (box.indexBuffer && glDeleteBuffers)
        glDeleteBuffers(1, &box.indexBuffer);
    if (box.vertexBuffer && glDeleteBuffers)
        glDeleteBuffers(1, &box.vertexBuffer);
    if (box.vertexArray && glDeleteVertexArrays)
        glDeleteVertexArrays(1, &box.vertexArray);
    // Zeroed names make a second call delete nothing.
    box.indexBuffer = box.vertexBuffer = box.vertexArray = 0;
}

// The order counts: (a, b) and (b, a) are different keys. Solve looks pairs up in the order
// TestPair left them, so a pair whose reference face moved to the other box finds no old manifold.
struct PairKey
{
    const ColliderComponent* a;
    const ColliderComponent* b;
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};
struct PairKeyHash
{
    std::size_t operator()(const PairKey& k) const
    {
        const std::size_t ha = std::hash<const void*>()(k.a);
        // Mixing shifted copies of ha into the second hash makes the result depend on the order of
        // the two pointers, as equality does.
        return ha ^ (std::hash<const void*>()(k.b) + 0x9e3779b97f4a7c15ull + (ha << 6) + (ha >> 2));
    }
};

// The velocity pointers lead into the component itself, so impulses take effect at once and the
// next manifold sees them. Position and inertia are copies. The body must therefore stay where it
// is in memory until Solve returns.
Collision::SolverBody MakeSolverBody(ColliderComponent* collider, RigidBodyComponent* body)
{
    Collision::SolverBody s;
    s.position = collider->transform->trans_;
    if (!body)
    {
        s.velocity = &zeroVelocity;
        s.angular = &zeroAngular;
        s.invInertia = ZeroMatrix;
        return s;
    }
    s.velocity = &body->velocity;
    s.angular = &body->angularVelocity;
    s.movable = !body->Kinematic;
    s.invMass = body->InverseMass();
    s.rotates = s.movable && body->PhysicsRot;
    // A kinematic body is immovable, so it lends no rotational give either.
    s.invInertia = s.rotates ? body->worldInvInertia : ZeroMatrix;
    return s;
}

// Half extents of the axis-aligned box around a cube of side 1 transformed by m: for each world
// axis, half the sum of the absolute entries in that row. A cube scaled to 2 x 1 x 1 and turned 45
// degrees about z gives 0.5 * (1.414 + 0.707 + 0), about 1.06, in x.
Vec3 EntityHalfSize(const Mat4& m, Vec3& centre)
{
    centre = m.GetTranslation();
    Vec3 half;
    for (int i = 0; i < 3; ++i)
        half[i] = 0.5f * (std::fabs(m(i, 0)) + std::fabs(m(i, 1)) + std::fabs(m(i, 2)));
    return half;
}
} // namespace

PhysicsWorld& PhysicsWorld::Instance()
{
    static PhysicsWorld instance;
    return instance;
}

// The map holds raw pointers, so destruction frees no shape; Shutdown does that.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Init()
{
    if (shapes.count(0))
        return;
    // Pool memory needs placement new here, and in Shutdown an explicit destructor call and a Free
    // with the same size.
    void* memory = MemoryPool::Instance().Allocate(sizeof(BoxShape));
    BoxShape* box = new (memory) BoxShape();
    box->Build();
    CreateDebugBuffers(*box);
    shapes[0] = box;
}

void PhysicsWorld::Shutdown()
{
    for (auto& [key, shape] : shapes)
    {
        // The buffer names live in the shape, so they are used before its destructor runs and its
        // memory goes back.
        DeleteDebugBuffers(*shape);
        shape->~BoxShape();
        MemoryPool::Instance().Free(shape, sizeof(BoxShape));
    }
    shapes.clear();
    // Colliders that outlive the shapes must not use them.
    for (auto& [scene, collider] : colliders)
        collider->shape = nullptr;
}

BoxShape* PhysicsWorld::GetShape(int key) const
{
    auto it = shapes.find(key);
    return it == shapes.end() ? nullptr : it->second;
}

// An unknown scene yields a shared empty list instead of a new table entry. The reference points
// into the table: adding to the scene may move the elements, and removing its last collider
// destroys the list.
const std::vector<ColliderComponent*>& PhysicsWorld::SceneColliders(Scene* scene) const
{
    static const std::vector<ColliderComponent*> none;
    auto it = sceneColliders.find(scene);
    return it == sceneColliders.end() ? none : it->second;
}

void PhysicsWorld::AddCollider(Scene* scene, ColliderComponent* collider)
{
    colliders.emplace(scene, collider);
    std::vector<ColliderComponent*>& list = sceneColliders[scene];
    // Read before the push, the size is the slot the collider is about to take; RemoveCollider
    // uses it to find the entry without a search.
    collider->sceneIndex = list.size();
    list.push_back(collider);
    collider->registeredScene = scene;
    collider->registered = true;
}

// The scene must be the one given to AddCollider, because both tables are searched by it. A
// collider that is not registered is left alone, so repeated calls do no harm.
void PhysicsWorld::RemoveCollider(Scene* scene, ColliderComponent* collider)
{
    if (!collider->registered)
        return;
    const auto range = colliders.equal_range(scene);
    for (auto it = range.first; it != range.second; ++it)
    {
        if (it->second == collider)
        {
            colliders.erase(it);
            break;
        }
    }
    auto list = sceneColliders.find(scene);
    if (list != sceneColliders.end())
    {
        std::vector<ColliderComponent*>& v = list->second;
        const std::size_t i = collider->sceneIndex;
        if (i < v.size() && v[i] == collider)
        {
            // The last entry fills the gap and learns its new slot: removing A from [A, B, C]
            // gives [C, B] with C at index 0. Hence the list keeps no order.
            v[i] = v.back();
            v[i]->sceneIndex = i;
            v.pop_back();
        }
        if (v.empty())
            sceneColliders.erase(list);
    }
    collider->registered = false;
}

void PhysicsWorld::ClearColliders()
{
    // Clearing the flag makes a later RemoveCollider on a surviving collider return at once. The
    // colliders in the table must still be alive here.
    for (auto& [scene, collider] : colliders)
        collider->registered = false;
    colliders.clear();
    sceneColliders.clear();
}

void PhysicsWorld::ForgetCollider(ColliderComponent* collider)
{
    auto drop = [collider](std::vector<CollisionInfo>& list) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [collider](const CollisionInfo& m) { return m.a == collider || m.b == collider; }),
                   list.end());
    };
    drop(manifolds);
    // Old manifolds are matched by address, so a new collider built at the same address could
    // otherwise inherit impulses from the dead one.
    drop(previousManifolds);

    // Pairs still pending (pushed but not yet stepped). Runs on the main
    // thread outside the broad phase, so nothing pushes meanwhile.
    std::vector<CollisionPair*> keep;
    while (CollisionPair* node = pending.Pop())
    {
        if (node->self == collider || node->other == collider)
            delete node;
        else
            keep.push_back(node);
    }
    // The survivors go back in their original order.
    for (CollisionPair* node : keep)
        pending.Push(node);
}

void PhysicsWorld::PushPair(const WorldShape* shape, ColliderComponent* self, ColliderComponent* other)
{
    // The list owns the node from here until Step or ForgetCollider pops and deletes it.
    pending.Push(new CollisionPair{shape, self, other, nullptr});
}

void PhysicsWorld::Step()
{
    // The swap keeps the last frame's contacts for the warm start and reuses the older buffer,
    // whose contents the clear then drops.
    previousManifolds.swap(manifolds);
    manifolds.clear();
    manifolds.reserve(colliders.size());

    drained.clear();
    while (CollisionPair* node = pending.Pop())
        drained.push_back(node);

    // Thread timing decides the push order; sorting by creation order makes
    // the frame's result reproducible.
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    auto key = [](const CollisionPair* p) { return Key(p->self->sequence, p->other->sequence); };
    std::stable_sort(drained.begin(), drained.end(),
                     [&](const CollisionPair* x, const CollisionPair* y) { return key(x) < key(y); });
    // Built in sorted order, so keys[i] belongs to drained[i] and the list can be binary searched.
    std::vector<Key> keys;
    keys.reserve(drained.size());
    for (const CollisionPair* node : drained)
        keys.push_back(key(node));

    // A pair is tested when both directions were pushed, and once per frame
    // even when a direction was pushed twice: duplicate manifolds would apply
    // their impulses twice. A is the collider created first.
    for (std::size_t i = 0; i < drained.size(); ++i)
    {
        const CollisionPair* node = drained[i];
        // If colliders 3 and 7 pushed each other, the keys are (3, 7) and (7, 3). The first is
        // skipped because 3 < 7; the second goes on, finds (3, 7) below, and makes 3 A and 7 B.
        // Repeated keys are neighbours after the sort, so comparing with the previous one finds
        // them.
        if ((i > 0 && keys[i - 1] == keys[i]) || keys[i].first < keys[i].second)
            continue;
        if (!std::binary_search(keys.begin(), keys.end(), Key(keys[i].second, keys[i].first)))
            continue;
        CollisionInfo info;
        info.a = node->other;
        info.b = node->self;
        if (TestPair(*node, info))
            manifolds.push_back(std::move(info));
    }

    // Freed after the loop, which still reads the nodes.
    for (CollisionPair* node : drained)
        delete node;
    drained.clear();
}

bool PhysicsWorld::TestPair(const CollisionPair& pair, CollisionInfo& info)
{
    auto view = [](const ColliderComponent* c) {
        Collision::BoxView v;
        v.shape = &c->world;
        v.box = c->shape;
        v.position = c->transform->trans_;
        return v;
    };
    // Shapes are null once Shutdown has run; such a pair counts as no contact.
    if (!info.a->shape || !info.b->shape)
        return false;
    bool swapped = false;
    const bool hit = Collision::TestBoxes(view(info.a), view(info.b), info, swapped);
    // After this, A need not be the collider created first. Solve uses this final order for its
    // look-up.
    if (hit && swapped)
        std::swap(info.a, info.b);
    return hit;
}

void PhysicsWorld::Solve()
{
    Solve(FrameClock::Instance().m_scaledDt);
}

// First prepares each manifold: bodies, contact marks, old impulses and material values, then
// PreStep. The impulse passes start when all are prepared.
void PhysicsWorld::Solve(double dt)
{
    const float step = static_cast<float>(dt);

    std::unordered_map<PairKey, std::size_t, PairKeyHash> previousIndex;
    previousIndex.reserve(previousManifolds.size());
    for (std::size_t i = 0; i < previousManifolds.size(); ++i)
        previousIndex.emplace(PairKey{previousManifolds[i].a, previousManifolds[i].b}, i);

    struct Prepared
    {
        Collision::SolverBody a, b;
        bool solve;
    };
    // Gets one entry per manifold, also for those that are not solved, so that the same index fits
    // both lists in the passes below.
    std::vector<Prepared> prepared;
    prepared.reserve(manifolds.size());

    for (CollisionInfo& m : manifolds)
    {
        RigidBodyComponent* bodyA = m.a->owner->GetComponent<RigidBodyComponent>();
        RigidBodyComponent* bodyB = m.b->owner->GetComponent<RigidBodyComponent>();
        if (bodyA && !bodyA->PhysicsRot)
            bodyA->angularVelocity = Vec3();
        if (bodyB && !bodyB->PhysicsRot)
            bodyB->angularVelocity = Vec3();

        // Events fire for ghosts and body-less pairs too.
        m.a->MarkContact(m.b->owner->GetHandle());
        m.b->MarkContact(m.a->owner->GetHandle());

        Prepared p{MakeSolverBody(m.a, bodyA), MakeSolverBody(m.b, bodyB), false};
        for (ContactPoint& cp : m.contacts)
        {
            cp.leverA = cp.position - p.a.position;
            cp.leverB = cp.position - p.b.position;
        }
        m.invInertiaA = p.a.invInertia;
        m.invInertiaB = p.b.invInertia;

        auto prev = previousIndex.find(PairKey{m.a, m.b});
        if (prev != previousIndex.end())
        {
            // Each point takes the impulse of the nearest old point of its
            // feature: a face clip gives up to eight points per feature, and
            // handing them all one point's impulse tips a resting stack.
            const CollisionInfo& old = previousManifolds[prev->second];
            for (ContactPoint& cp : m.contacts)
            {
                const ContactPoint* nearest = nullptr;
                float best = FLT_MAX;
                for (const ContactPoint& oc : old.contacts)
                {
                    // Points of another feature never match. A new point without a match keeps the
                    // impulses it came with.
                    if (oc.featureId != cp.featureId)
                        continue;
                    const float d = (oc.position - cp.position).LengthSquared();
                    if (d < best)
                    {
                        best = d;
                        nearest = &oc;
                    }
                }
                if (!nearest)
                    continue;
                cp.normalImpulse = nearest->normalImpulse;
                // The tangents may have turned since the last frame, so the friction impulse is
                // rebuilt as a world vector and projected onto the new ones. With old tangent1 (1,
                // 0, 0) carrying 2, and new tangents (0, 0, 1) and (1, 0, 0), the result is 0 and
                // 2.
                const Vec3 f = old.tangent1 * nearest->tangentImpulse[0] + old.tangent2 * nearest->tangentImpulse[1];
                cp.tangentImpulse[0] = Dot(f, m.tangent1);
                cp.tangentImpulse[1] = Dot(f, m.tangent2);
            }
        }

        // The bouncier side decides; a missing body counts as 0.
        m.restitution = std::max(bodyA ? bodyA->restitution : 0.0f, bodyB ? bodyB->restitution : 0.0f);
        // A negative friction value would make the root NaN.
        const float product = (bodyA ? bodyA->Friction : 1.0f) * (bodyB ? bodyB->Friction : 1.0f);
        // Geometric mean: 0.4 and 0.9 give 0.6. A missing body counts as 1, so 0.25 against it
        // gives 0.5.
        m.friction = std::sqrt(std::max(product, 0.0f));

        p.solve = !m.a->ghost && !m.b->ghost && (bodyA || bodyB);
        // Comes after the old impulses are copied and the material values are set, because it
        // applies the warm start.
        Collision::PreStep(m, p.a, p.b, step, p.solve);
        prepared.push_back(p);
    }

    // Each manifold changes velocities its neighbours read, so repeated passes let them settle
    // together. The result depends on manifold order, which the sort in Step keeps stable.
    for (int iteration = 0; iteration < 10; ++iteration)
    {
        for (std::size_t i = 0; i < manifolds.size(); ++i)
            if (prepared[i].solve)
                Collision::ApplyImpulses(manifolds[i], prepared[i].a, prepared[i].b);
    }
}

std::vector<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance) const
{
    std::vector<RaycastHit> hits;
    Vec3 dir;
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!NormalizedDirection(direction, dir) || !(maxDistance > 0.0f))
        return hits;
    const BoxShape* box = GetShape(0);
    if (!box)
        return hits;
    for (const auto& [scene, collider] : colliders)
    {
        if (collider->IgnoreRaycast)
            continue;
        const Transform& t = *collider->transform;
        const Mat4 m = Mat4::Translation(t.trans_) * t.GetRotationMatrix() * Mat4::Scale(collider->scale_ * t.sca_);
        // The ray meets the world-aligned bounds of the turned box, not the box itself: a cube of
        // side 1 turned 45 degrees about one axis is about 1.41 wide on the other two.
        Vec3 lo(FLT_MAX, FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX, -FLT_MAX);
        for (const Vec4& c : box->corners)
        {
            const Vec4 w = m * c;
            for (int i = 0; i < 3; ++i)
            {
                lo[i] = std::min(lo[i], w[i]);
                hi[i] = std::max(hi[i], w[i]);
            }
        }
        float d;
        // With a unit direction, d is a world distance and compares directly with maxDistance.
        // Hits are not sorted by it.
        if (Collision::RayBox(origin, dir, lo, hi, d) && d <= maxDistance)
            hits.push_back({collider, d});
    }
    return hits;
}

// Tests the transformed unit cube of each entity, whether or not it has a collider, so the
// collider's own scale plays no part. A null level gives no hits.
std::vector<EntityRaycastHit> PhysicsWorld::RaycastLevel(const Level* level, const Vec3& origin, const Vec3& direction,
                                                         float maxDistance, bool skipUI)
{
    std::vector<EntityRaycastHit> hits;
    Vec3 dir;
    if (!level || !NormalizedDirection(direction, dir) || !(maxDistance > 0.0f))
        return hits;
    for (const Scene& scene : level->scenes)
    {
        for (const auto& [id, record] : scene.entities)
        {
            const Entity* entity = record.handle.Get<Entity>();
            // A handle that no longer yields an entity is passed over.
            if (!entity || !entity->HasComponent<Transform>())
                continue;
            if (skipUI && entity->HasComponent<UIRenderer>())
                continue;
            const Transform* t = entity->GetComponent<Transform>();
            if (!t)
                continue;
            const Mat4 m = Mat4::Translation(t->trans_) * t->GetRotationMatrix() * Mat4::Scale(t->sca_);
            Vec3 centre;
            const Vec3 half = EntityHalfSize(m, centre);
            float d;
            if (Collision::RayBox(origin, dir, centre - half, centre + half, d) && d <= maxDistance)
                hits.push_back({record.handle, d});
        }
    }
    return hits;
}
