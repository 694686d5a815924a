/*
 * Pushes items into the shared draw lists from several threads at once, joins the threads, then
 * checks on the test's own thread what arrived. The sprite and billboard tests give one checker a
 * push and a pop callback, which carry the thread and sequence numbers in float fields of the
 * item. The water test checks the item count and the bones instead. The lists belong to
 * singletons, so a leftover item would upset the counts: popping until nothing is left drains the
 * first two, and EndFrame brackets the water test.
 */
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "Engine/Graphics/Frame/BillboardRenderer.h"
#include "Engine/Graphics/Frame/SpriteRenderer.h"
#include "Engine/Graphics/Frame/Water.h"

namespace
{
constexpr int kThreads = 6;
// Sequence numbers travel as floats, which hold whole numbers exactly up to 16,777,216, so 1999
// comes back unchanged.
constexpr int kPerThread = 2000;

// Each item carries (thread, sequence) in two floats; every item must arrive
// once, and each thread's items in the order that thread pushed them.
template <class Push, class Pop>
void CheckConcurrentPushes(Push push, Pop pop)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &push] {
            for (int i = 0; i < kPerThread; ++i)
                push(float(t), float(i));
        });
    for (auto& th : threads)
        th.join();
    // next[t] is the sequence number due from thread t. Threads may interleave freely, but a lost,
    // repeated or reordered item breaks its own thread's count.
    std::vector<int> next(kThreads, 0);
    float t = 0, i = 0;
    int total = 0;
    while (pop(t, i))
    {
        ASSERT_EQ(int(i), next[size_t(t)]) << "thread " << t;
        ++next[size_t(t)];
        ++total;
    }
    EXPECT_EQ(total, kThreads * kPerThread);
}
} // namespace

TEST(DrawLists, SpriteItemsFromManyThreads)
{
    SpriteRenderer& r = SpriteRenderer::Instance();
    CheckConcurrentPushes(
        [&](float t, float i) {
            UIDrawItem it;
            it.depth = t;
            it.tintFactor = i;
            r.Push(it);
        },
        [&](float& t, float& i) {
            UIDrawItem it;
            if (!r.PopItem(it))
                return false;
            t = it.depth, i = it.tintFactor;
            return true;
        });
}

TEST(DrawLists, BillboardItemsFromManyThreads)
{
    BillboardRenderer& r = BillboardRenderer::Instance();
    CheckConcurrentPushes(
        [&](float t, float i) {
            BillboardDrawItem it;
            it.tintFactor = t;
            it.scale = Vec3(i, 0, 0);
            r.Push(it);
        },
        [&](float& t, float& i) {
            BillboardDrawItem it;
            if (!r.PopItem(it))
                return false;
            t = it.tintFactor, i = it.scale.x;
            return true;
        });
}

TEST(DrawLists, WaterSubmissionsFromManyThreads)
{
    Water& w = Water::Instance();
    w.EndFrame();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&w, t] {
            // This vector dies with the thread's lambda, so the bone counts read after the joins
            // hold only if Submit copied the matrices.
            std::vector<Mat4> bones(3);
            for (int i = 0; i < 200; ++i)
            {
                ModelDrawItem item;
                item.bones = &bones;
                w.Submit(item, float(t));
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(w.items.size(), size_t(kThreads * 200));
    EXPECT_TRUE(w.hasWater);
    for (const auto& it : w.items)
        EXPECT_EQ(it.bones.size(), 3u); // owned copies
    w.EndFrame();
}
