/*
 * Checks which entity operations may run on several threads at once. One test lets workers read
 * and write components of separate entities, the other makes them race for the first use of a
 * component pool and a type name. Results are compared after the threads have joined.
 */
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

#include "Engine/Entity/ComponentPool.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "tests/support/TestEntity.h"

namespace
{
// Keeps the count between 2 and 8. The standard allows hardware_concurrency to return 0 when it is
// unknown, which gives 2 here.
unsigned Workers()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n < 2 ? 2 : (n > 8 ? 8 : n);
}

// Used by this file's test alone, so its pool has not been created before the threads ask for it.
struct LateComponent
{
    explicit LateComponent(Entity*) {}
};
struct LateName
{};
} // namespace

// The parallel passes resolve handles and components of distinct entities on
// several threads at once while nothing is added or removed.
TEST(EntityThreads, ParallelPassesResolveAndWriteTheirOwnEntities)
{
    constexpr int count = 256;
    std::vector<std::unique_ptr<TestEntity>> entities;
    for (int i = 0; i < count; ++i)
    {
        entities.push_back(std::make_unique<TestEntity>());
        (*entities.back())->AddComponent<ModelRenderer>();
    }

    const unsigned workers = Workers();
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
    {
        threads.emplace_back([&, w] {
            // Worker w takes every workers-th entity: with 4 workers, worker 1 gets 1, 5, 9 and so
            // on, so no two write to the same one.
            for (int i = static_cast<int>(w); i < count; i += static_cast<int>(workers))
            {
                Entity* e = entities[static_cast<std::size_t>(i)]->handle.Get<Entity>();
                ASSERT_NE(e, nullptr);
                ASSERT_TRUE(e->HasComponent<ModelRenderer>());
                e->GetComponent<Transform>()->trans_.x = static_cast<float>(i);
                e->GetComponent<ModelRenderer>()->animationTime += 1.0f;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < count; ++i)
        EXPECT_EQ((*entities[static_cast<std::size_t>(i)])->GetComponent<Transform>()->trans_.x, static_cast<float>(i));
}

// First uses of a pool and of a type name may come from any thread.
TEST(EntityThreads, FirstUseOfPoolsAndNamesIsThreadSafe)
{
    // Holds the threads back until they have all been started, so their first calls overlap.
    std::atomic<bool> go{false};
    std::vector<ComponentPool<LateComponent>*> pools(Workers());
    std::vector<const std::string*> names(Workers());
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < Workers(); ++w)
    {
        threads.emplace_back([&, w] {
            while (!go.load())
                std::this_thread::yield();
            pools[w] = &ComponentPool<LateComponent>::Instance();
            names[w] = &TypeName<LateName>();
        });
    }
    go = true;
    for (std::thread& t : threads)
        t.join();
    for (unsigned w = 1; w < Workers(); ++w)
    {
        EXPECT_EQ(pools[w], pools[0]);
        EXPECT_EQ(names[w], names[0]);
    }
    EXPECT_EQ(*names[0], "LateName");
}
