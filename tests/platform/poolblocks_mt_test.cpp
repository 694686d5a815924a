/*
 * Checks that pool blocks are aligned to 64 bytes, lie at least PoolBlockBytes apart, are reused
 * once freed and do not go to two threads at once. The tests share the process-wide
 * AllocatePoolBlock and FreePoolBlock, so each of them gives back what it took before it ends.
 */
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "Engine/Platform/PoolBlocks.h"

using namespace Platform;

namespace
{
std::uintptr_t Address(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}
} // namespace

// More blocks than one region holds, so a second region is taken.
TEST(PoolBlocks, BlocksAreLineAlignedWholeAndApart)
{
    std::vector<void*> blocks;
    for (int i = 0; i < 200; ++i)
    {
        void* b = AllocatePoolBlock();
        static_cast<unsigned char*>(b)[0] = 1;
        // Writing the first and the last byte requires the whole span to be usable memory, not
        // just its start.
        static_cast<unsigned char*>(b)[PoolBlockBytes - 1] = 2;
        blocks.push_back(b);
    }
    std::vector<std::uintptr_t> sorted;
    for (void* b : blocks)
        sorted.push_back(Address(b));
    // Once sorted, neighbours are the closest pairs, so comparing them rules out an overlap
    // between any two blocks.
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i)
    {
        EXPECT_EQ(sorted[i] % 64, 0u);
        if (i > 0)
        {
            EXPECT_GE(sorted[i] - sorted[i - 1], PoolBlockBytes) << "blocks overlap";
        }
    }
    for (void* b : blocks)
        FreePoolBlock(b);
}

TEST(PoolBlocks, AFreedBlockIsHandedOutAgain)
{
    void* a = AllocatePoolBlock();
    FreePoolBlock(a);
    // The null free sits between the real free and the next take, so it must not change which
    // block comes out.
    FreePoolBlock(nullptr);
    void* b = AllocatePoolBlock();
    EXPECT_EQ(b, a);
    FreePoolBlock(b);
}

// Every pool of the process shares the one source, from any thread: no
// block goes to two takers at once.
TEST(PoolBlocks, ThreadsTakingAndGivingBackNeverShareABlock)
{
    constexpr int threads = 4;
    constexpr int rounds = 150;
    std::vector<std::vector<void*>> kept(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            std::vector<void*> mine;
            for (int r = 0; r < rounds; ++r)
            {
                void* b = AllocatePoolBlock();
                *static_cast<int*>(b) = t;
                mine.push_back(b);
                // Rounds 2, 5, 8 and so on give back the oldest block: 50 of 150, which leaves 100
                // kept per thread and 400 in all.
                if (r % 3 == 2)
                {
                    EXPECT_EQ(*static_cast<int*>(mine.front()), t);
                    FreePoolBlock(mine.front());
                    mine.erase(mine.begin());
                }
            }
            // The outer vector already has its four elements and each thread writes its own, so no
            // lock is needed.
            kept[t] = mine;
        });
    for (std::thread& w : workers)
        w.join();
    std::vector<void*> all;
    for (int t = 0; t < threads; ++t)
        for (void* b : kept[t])
        {
            EXPECT_EQ(*static_cast<int*>(b), t);
            all.push_back(b);
        }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    for (void* b : all)
        FreePoolBlock(b);
}
