#include <gtest/gtest.h>
#include <vector>

#include "Engine/Entity/ComponentPool.h"
#include "Engine/Entity/ObjectPool.h"

class Entity;

namespace
{
// Counts constructions and destructions, so release paths can be checked.
struct Probe
{
    static inline int alive = 0;
    explicit Probe(int v) : value(v) { ++alive; }
    ~Probe() { --alive; }
    int value;
    char padding[40];
};

struct PooledComponent
{
    static inline int alive = 0;
    explicit PooledComponent(Entity* owner) : owner(owner) { ++alive; }
    ~PooledComponent() { --alive; }
    Entity* owner;
};
} // namespace

TEST(ObjectPool, FreshSlotsFillBlocksInOrderAndGrowByOneBlock)
{
    ObjectPool<Probe> pool;
    const std::uint32_t n = ObjectPool<Probe>::SlotsPerBlock;
    ASSERT_EQ(n, 65520 / ObjectPool<Probe>::SlotSize);

    std::vector<Handle> handles;
    for (std::uint32_t i = 0; i < n; ++i)
        handles.push_back(pool.Allocate(static_cast<int>(i)));
    EXPECT_EQ(pool.BlockCount(), 1u);
    for (std::uint32_t i = 1; i < n; ++i)
        EXPECT_EQ(static_cast<char*>(handles[i].slot) - static_cast<char*>(handles[i - 1].slot),
                  static_cast<std::ptrdiff_t>(ObjectPool<Probe>::SlotSize));

    handles.push_back(pool.Allocate(-1));
    EXPECT_EQ(pool.BlockCount(), 2u);
    EXPECT_EQ(pool.HighWater(), n + 1);
    for (std::uint32_t i = 0; i <= n; ++i)
    {
        EXPECT_EQ(handles[i].generation, 1u);
        EXPECT_EQ(handles[i].Get<Probe>()->value, i == n ? -1 : static_cast<int>(i));
    }

    // Releasing everything keeps the blocks and the high-water mark.
    for (Handle h : handles)
        pool.Free(h);
    EXPECT_EQ(pool.Live(), 0u);
    EXPECT_EQ(pool.HighWater(), n + 1);
    EXPECT_EQ(pool.BlockCount(), 2u);
    EXPECT_EQ(Probe::alive, 0);
}

TEST(ObjectPool, ReleasedSlotIsReusedLastInFirstOutAndOldHandlesGoStale)
{
    ObjectPool<Probe> pool;
    Handle a = pool.Allocate(1);
    Handle b = pool.Allocate(2);
    Handle c = pool.Allocate(3);
    pool.Free(a);
    pool.Free(c);

    Handle d = pool.Allocate(4);
    EXPECT_EQ(d.slot, c.slot) << "the slot released last is reused first";
    EXPECT_EQ(d.generation, c.generation + 2);
    Handle e = pool.Allocate(5);
    EXPECT_EQ(e.slot, a.slot);
    EXPECT_EQ(pool.HighWater(), 3u);

    // Stale after release, also once the slot holds a new object.
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(c.Get(), nullptr);
    EXPECT_EQ(d.Get<Probe>()->value, 4);
    EXPECT_EQ(e.Get<Probe>()->value, 5);
    EXPECT_EQ(b.Get<Probe>()->value, 2);
    EXPECT_EQ(Handle{}.Get(), nullptr);
    EXPECT_EQ(PoolSlot::Generation(d.slot) % 2, 1u) << "odd while live";
    pool.Free(b);
    EXPECT_EQ(PoolSlot::Generation(b.slot) % 2, 0u) << "even while free";
    pool.Free(d);
    pool.Free(e);
}

TEST(ComponentPool, ReleasesOnlyHandlesItHoldsAndOnlyOnce)
{
    ComponentPool<PooledComponent>& pool = ComponentPool<PooledComponent>::Instance();
    EXPECT_EQ(&pool, &ComponentPool<PooledComponent>::Instance());
    Handle a = pool.Allocate(nullptr);
    Handle b = pool.Allocate(nullptr);
    EXPECT_EQ(PooledComponent::alive, 2);

    pool.Free(a);
    pool.Free(a); // second release changes nothing
    EXPECT_EQ(PooledComponent::alive, 1);
    EXPECT_EQ(pool.LiveCount(), 1u);

    // A handle to the reused slot with the old generation is not in the list.
    Handle c = pool.Allocate(nullptr);
    ASSERT_EQ(c.slot, a.slot);
    pool.Free(a);
    EXPECT_NE(c.Get(), nullptr);
    EXPECT_EQ(PooledComponent::alive, 2);

    pool.Free(Handle{});
    pool.Free(b);
    pool.Free(c);
    EXPECT_EQ(PooledComponent::alive, 0);
    EXPECT_EQ(pool.LiveCount(), 0u);
}

namespace
{
struct ListedComponent
{
    explicit ListedComponent(Entity*) {}
    char padding[24];
};

std::vector<Handle> LiveOf(const ComponentPool<ListedComponent>& pool)
{
    std::vector<Handle> out;
    pool.ForEachLive([&](const Handle& h) { out.push_back(h); });
    return out;
}
} // namespace

// Releases in any order, reused slots and the squeezing of released entries
// keep the live list exactly the live components, in order of allocation, and
// a stale or foreign handle still releases nothing.
TEST(ComponentPool, LiveListFollowsAllocationsAndReleasesInAnyOrder)
{
    ComponentPool<ListedComponent>& pool = ComponentPool<ListedComponent>::Instance();
    std::vector<Handle> expected;
    std::vector<Handle> released;
    std::uint32_t state = 12345;
    auto next = [&] { return state = state * 1103515245u + 12345u, (state >> 16) % 100; };

    for (int round = 0; round < 2000; ++round)
    {
        if (expected.empty() || next() < 55)
        {
            expected.push_back(pool.Allocate(nullptr));
        }
        else
        {
            const std::size_t i = next() % expected.size();
            released.push_back(expected[i]);
            pool.Free(expected[i]);
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (round % 97 == 0)
        {
            ASSERT_EQ(LiveOf(pool), expected) << "round " << round;
        }
    }
    ASSERT_EQ(LiveOf(pool), expected);
    ASSERT_EQ(pool.LiveCount(), expected.size());

    // Stale handles (many now naming reused slots) and foreign ones change nothing.
    ObjectPool<Probe> other;
    const Handle foreign = other.Allocate(7);
    for (const Handle& h : released)
        pool.Free(h);
    pool.Free(foreign);
    EXPECT_EQ(LiveOf(pool), expected);
    EXPECT_EQ(other.Live(), 1u);
    other.Free(foreign);

    // Releasing everything from the front squeezes the list down to nothing.
    for (const Handle& h : expected)
        pool.Free(h);
    EXPECT_EQ(pool.LiveCount(), 0u);
    EXPECT_TRUE(LiveOf(pool).empty());
    const Handle again = pool.Allocate(nullptr);
    EXPECT_EQ(LiveOf(pool), std::vector<Handle>{again});
    pool.Free(again);
}
