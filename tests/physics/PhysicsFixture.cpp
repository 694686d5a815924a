/*
 * Builds entities with optional bodies and colliders and steps them through the one shared
 * PhysicsWorld. Add fills `entities`, and Frame walks that list in passes, each finished before
 * the next begins. Construction and destruction both clear the world's colliders, so a second
 * fixture alive at the same time would disturb the first.
 */
#include "PhysicsFixture.h"

#include <algorithm>
#include <thread>

namespace
{
// Scenes are compared by identity only; a stand-in key keeps these tests
// free of level loading.
alignas(16) char defaultSceneKey[16];
} // namespace

PhysicsScene::PhysicsScene(Scene* scene) : scene(scene ? scene : reinterpret_cast<Scene*>(defaultSceneKey))
{
    PhysicsWorld::Instance().Init();
    PhysicsWorld::Instance().ClearColliders();
}

PhysicsScene::~PhysicsScene()
{
    // Cleared by hand because members are otherwise destroyed only after this body, and so after
    // the world's colliders were cleared.
    owned.clear();
    PhysicsWorld::Instance().ClearColliders();
}

Entity* PhysicsScene::Add(const Desc& desc)
{
    // Ids start at 1. A deque does not move its elements when it grows at the end, so earlier
    // entity pointers stay valid.
    Entity* e = owned.emplace_back(static_cast<std::int32_t>(owned.size() + 1)).entity;
    e->name = desc.name;
    e->scene = scene;
    Transform* t = e->AddComponent<Transform>();
    t->trans_ = desc.position;
    t->sca_ = desc.scale;
    t->rot_ = desc.rotation;
    if (desc.body)
    {
        RigidBodyComponent* b = e->AddComponent<RigidBodyComponent>();
        b->gravity = desc.gravity;
        b->ComputeInertia();
    }
    if (desc.collider)
        e->AddComponent<ColliderComponent>();
    entities.push_back(e);
    return e;
}

Entity* PhysicsScene::AddFloor(float top)
{
    Desc s;
    s.name = "Floor";
    // The box is one unit high, so its centre lies half a unit below the top: top 0 gives y -0.5.
    s.position = {0, top - 0.5f, 0};
    s.scale = {20, 1, 20};
    s.body = false;
    return Add(s);
}

template <class F>
void PhysicsScene::Pass(unsigned workers, F&& f)
{
    workers = std::max(1u, std::min<unsigned>(workers, static_cast<unsigned>(entities.size())));
    const std::size_t n = entities.size();
    std::vector<std::thread> threads;
    std::size_t begin = 0;
    for (unsigned c = 0; c < workers; ++c)
    {
        // The first n % workers chunks take one extra entity: 61 over 8 workers gives five chunks
        // of 8 and three of 7.
        const std::size_t end = begin + n / workers + (c < n % workers ? 1 : 0);
        auto chunk = [this, &f, begin, end] {
            for (std::size_t i = begin; i < end; ++i)
                f(entities[i]);
        };
        // The last chunk runs on the caller, so a single worker starts no thread.
        if (c + 1 == workers)
            chunk();
        else
            threads.emplace_back(chunk);
        begin = end;
    }
    for (std::thread& t : threads)
        t.join();
}

void PhysicsScene::Frame(double dt, unsigned workers)
{
    Pass(workers, [dt](Entity* e) {
        if (auto* b = Body(e))
            b->IntegrateForces(dt);
    });
    Pass(workers, [dt](Entity* e) {
        if (auto* c = Collider(e))
            c->Update(dt);
    });
    Pass(workers, [dt](Entity* e) {
        if (auto* c = Collider(e))
            c->BroadPhase(dt);
    });
    PhysicsWorld::Instance().Step();
    PhysicsWorld::Instance().Solve(dt);
    for (Entity* e : entities)
        if (auto* c = Collider(e))
            c->DispatchEvents(dt);
    Pass(workers, [dt](Entity* e) {
        if (auto* b = Body(e))
            b->IntegrateVelocity(dt);
    });
}

void PhysicsScene::Frames(int count, double dt, unsigned workers)
{
    for (int i = 0; i < count; ++i)
        Frame(dt, workers);
}
