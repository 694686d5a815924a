// Physics frame and raycast costs, driven through the update order's pass
// runner over a real scene.
#include <benchmark/benchmark.h>
#include <cmath>

#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/UpdateOrder.h"
#include "Engine/Core/UpdateOrderManager.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/RigidBodyComponent.h"

namespace
{
using namespace UpdateOrderDetails;
// Measures whole physics frames and single raycasts on scenes built in code. Each benchmark builds
// a BenchScene, which fills the global update list and the one PhysicsWorld and empties both when
// it goes out of scope, so two must not live at once. Frame then runs the physics passes in a
// fixed order, split into the number of chunks that Chunks returns after setting up the
// Dispatcher.
constexpr double Dt = 1.0 / 60.0;

class BenchScene
{
public:
    BenchScene()
    {
        PhysicsWorld::Instance().Init();
        PhysicsWorld::Instance().ClearColliders();
        level = Level::Create("PhysicsBench");
        scene = level->AddScene("Main");
    }
    ~BenchScene()
    {
        // The handles leave the list before their entities go with the level, so no later pass
        // meets a dead one.
        EditUpdateList().clear();
        level->Destroy();
        PhysicsWorld::Instance().ClearColliders();
    }

    Entity* Add(Vec3 pos, Vec3 scale, bool body, float gravity)
    {
        const Handle h = scene->CreateEntity();
        Entity* e = h.Get<Entity>();
        e->scene = scene;
        // The transform gets its final position and scale before the body and the collider are
        // added, so neither can start from the defaults.
        Transform* t = e->AddComponent<Transform>();
        t->trans_ = pos;
        t->sca_ = scale;
        if (body)
        {
            RigidBodyComponent* b = e->AddComponent<RigidBodyComponent>();
            b->gravity = gravity;
            b->ComputeInertia();
        }
        e->AddComponent<ColliderComponent>();
        EditUpdateList().push_back(h);
        return e;
    }

    static void Frame(unsigned chunks)
    {
        TimeStep = Dt;
        UpdateManager<RigidBodyComponent>::Run(
            {[](RigidBodyComponent& b, double dt) { b.IntegrateForces(dt); }, chunks});
        UpdateManager<ColliderComponent>::Run({[](ColliderComponent& c, double dt) { c.Update(dt); }, chunks});
        UpdateManager<ColliderComponent>::Run({[](ColliderComponent& c, double dt) { c.BroadPhase(dt); }, chunks});
        PhysicsWorld::Instance().Step();
        PhysicsWorld::Instance().Solve(Dt);
        // Events go out in one chunk whatever the caller asked for, so this pass gains nothing
        // from more workers.
        UpdateManager<ColliderComponent>::Run({[](ColliderComponent& c, double dt) { c.DispatchEvents(dt); }, 1});
        UpdateManager<RigidBodyComponent>::Run(
            {[](RigidBodyComponent& b, double dt) { b.IntegrateVelocity(dt); }, chunks});
    }

    Level* level;
    Scene* scene;
};

unsigned Chunks(const benchmark::State& state)
{
    // The Dispatcher is set up alike for both cases; only the split differs: a second argument of
    // 0 gives one chunk, 1 gives HardwareThreads.
    Dispatcher::Instance().Init(HardwareThreads);
    return state.range(1) == 0 ? 1u : HardwareThreads;
}

// N colliders on a grid, one in ten with a moving rigid body.
void BM_StepColliders(benchmark::State& state)
{
    const unsigned chunks = Chunks(state);
    BenchScene s;
    const int n = static_cast<int>(state.range(0));
    // For 1000 the root is 31.6, so the side is 32; collider 999 then stands in column 7, row 31,
    // at x 14, z 62.
    const int side = static_cast<int>(std::ceil(std::sqrt(double(n))));
    for (int i = 0; i < n; ++i)
    {
        Entity* e = s.Add({float(i % side) * 2.0f, 0, float(i / side) * 2.0f}, {1, 1, 1}, i % 10 == 0, 0.0f);
        if (auto* b = e->GetComponent<RigidBodyComponent>())
            b->velocity = {0.5f, 0, 0};
    }
    for (auto _ : state)
        BenchScene::Frame(chunks);
    state.counters["workers"] = chunks;
}
BENCHMARK(BM_StepColliders)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Unit(benchmark::kMillisecond);

// 500 boxes resting on one floor.
void BM_RestingBodies(benchmark::State& state)
{
    const unsigned chunks = Chunks(state);
    BenchScene s;
    s.Add({0, -0.5f, 0}, {100, 1, 100}, false, 0.0f);
    // The grid spans x -18 to 18 and z -15 to 13.5, well inside the 100-wide floor.
    for (int i = 0; i < 500; ++i)
        s.Add({float(i % 25) * 1.5f - 18, 0.49f, float(i / 25) * 1.5f - 15}, {1, 1, 1}, true, 1.0f);
    // One simulated second runs untimed, which keeps the scene's first frames out of the figures.
    for (int i = 0; i < 60; ++i)
        BenchScene::Frame(chunks);
    for (auto _ : state)
        BenchScene::Frame(chunks);
    state.counters["manifolds"] = double(PhysicsWorld::Instance().Manifolds().size());
    state.counters["workers"] = chunks;
}
BENCHMARK(BM_RestingBodies)->Args({500, 0})->Args({500, 1})->Unit(benchmark::kMillisecond);

void BM_Raycast(benchmark::State& state)
{
    BenchScene s;
    for (int i = 0; i < 5000; ++i)
        s.Add({float(i % 71) * 2.0f, 0, float(i / 71) * 2.0f}, {1, 1, 1}, false, 0.0f);
    std::size_t hits = 0;
    for (auto _ : state)
    {
        auto result = PhysicsWorld::Instance().Raycast({-5, 0, 10}, {1, 0, 0.01f}, 500);
        // Overwritten by each ray, so the counter shows one ray's hits, not a sum.
        hits = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);
} // namespace
