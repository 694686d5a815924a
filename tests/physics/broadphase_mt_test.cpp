// The broad phase and collider boxes run in parallel chunks and push pairs
// from several threads at once; the frame's result must not depend on it.
#include <algorithm>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "Engine/Platform/Clock.h"

#include "PhysicsFixture.h"

namespace
{
// At least two, so the parallel run splits its passes even where the hardware count is 0 or 1.
unsigned Workers()
{
    return std::clamp(Platform::HardwareThreadCount(), 2u, 8u);
}

struct Snapshot
{
    // Gathered over all frames in manifold order, so a changed order fails the comparison as much
    // as a missing pair.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
    std::vector<Vec3> positions;
};

Snapshot RunFrames(unsigned workers)
{
    PhysicsScene s;
    s.AddFloor(0.0f);
    // A jumble of overlapping boxes: many pairs per frame.
    for (int i = 0; i < 60; ++i)
        s.Add({.position = {float(i % 5) * 0.7f, 0.5f + float(i / 5) * 0.8f, float(i % 3) * 0.6f}, .gravity = 1.0f});
    Snapshot snap;
    for (int frame = 0; frame < 20; ++frame)
    {
        s.Frame(1.0 / 60.0, workers);
        // Sequences are stored relative to the floor's collider, the first one added, so two runs
        // can match though their absolute numbers differ: 103 with the floor at 100 becomes 3.
        for (const CollisionInfo& m : PhysicsWorld::Instance().Manifolds())
            snap.pairs.emplace_back(m.a->sequence - s.entities.front()->GetComponent<ColliderComponent>()->sequence,
                                    m.b->sequence - s.entities.front()->GetComponent<ColliderComponent>()->sequence);
    }
    for (Entity* e : s.entities)
        snap.positions.push_back(PhysicsScene::Place(e)->trans_);
    return snap;
}
} // namespace

TEST(BroadPhaseMtTest, ParallelFramesMatchTheSingleThreadedResult)
{
    const Snapshot one = RunFrames(1);
    const Snapshot many = RunFrames(Workers());
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(one.pairs.empty());
    EXPECT_EQ(one.pairs, many.pairs);
    ASSERT_EQ(one.positions.size(), many.positions.size());
    for (std::size_t i = 0; i < one.positions.size(); ++i)
        EXPECT_EQ(one.positions[i], many.positions[i]) << i;
}

TEST(BroadPhaseMtTest, ConcurrentPushesAreAllDrained)
{
    PhysicsScene s;
    std::vector<ColliderComponent*> colliders;
    for (int i = 0; i < 16; ++i)
    {
        // Sixteen unit boxes 0.05 apart span only 0.75 between the outermost centres, so every
        // pair overlaps: 16 * 15 / 2 = 120 manifolds.
        Entity* e = s.Add({.position = {float(i) * 0.05f, 0, 0}});
        PhysicsScene::Collider(e)->Update(0.0);
        colliders.push_back(PhysicsScene::Collider(e));
    }
    PhysicsWorld& world = PhysicsWorld::Instance();
    const unsigned n = Workers();
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < n; ++t)
    {
        // The parity of round + t flips the argument order, so neighbouring threads push the same
        // pair in opposite directions in the same round. `t` is captured by value because the loop
        // goes on changing it.
        threads.emplace_back([&, t] {
            // Every thread pushes every directed pair, many times over.
            for (int round = 0; round < 20; ++round)
                for (ColliderComponent* a : colliders)
                    for (ColliderComponent* b : colliders)
                        if (a != b && (round + t) % 2 == 0)
                            world.PushPair(&a->world, a, b);
                        else if (a != b)
                            world.PushPair(&b->world, b, a);
        });
    }
    // Joined first, so no push can overlap the Step that drains them.
    for (std::thread& t : threads)
        t.join();
    world.Step();
    // Every unordered pair once, however often it was pushed.
    EXPECT_EQ(world.Manifolds().size(), colliders.size() * (colliders.size() - 1) / 2);
    // With nothing pushed since, a leftover pair or manifold from the first Step would show here.
    world.Step();
    EXPECT_TRUE(world.Manifolds().empty());
}
