#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "Engine/Core/MemoryPool.h"

namespace
{
MemoryPool& Pool()
{
    return MemoryPool::Instance();
}
} // namespace

TEST(MemoryPool, SizeClassesTable)
{
    struct Case
    {
        unsigned size;
        unsigned blockSize;
    };
    const Case cases[] = {
        {0, 4},   {1, 4},       {4, 4},       {5, 8},         {7, 8},         {8, 16},        {15, 16},
        {16, 32}, {1024, 2048}, {1023, 1024}, {16383, 16384}, {16384, 32768}, {32767, 32768},
    };
    for (const Case& c : cases)
    {
        const unsigned index = MemoryPool::ClassIndex(c.size);
        ASSERT_LT(index, MemoryPool::ClassCount) << c.size;
        EXPECT_EQ(Pool().Class(index).blockSize, c.blockSize) << c.size;
        // The block really holds the request: writing all of it stays inside.
        void* p = Pool().Allocate(c.size);
        ASSERT_NE(p, nullptr);
        std::memset(p, 0xAB, c.size);
        Pool().Free(p, c.size);
    }
}

TEST(MemoryPool, BlocksAreDistinctAlignedAndLifo)
{
    // Many small blocks at once: no overlap, room for a pointer, pointer-aligned.
    std::vector<void*> blocks;
    std::set<std::uintptr_t> seen;
    for (int i = 0; i < 20000; ++i) // more than one page of the smallest class
    {
        void* p = Pool().Allocate(4);
        ASSERT_TRUE(seen.insert(reinterpret_cast<std::uintptr_t>(p)).second);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(void*), 0u);
        std::memset(p, 0xFF, 4);
        blocks.push_back(p);
    }
    EXPECT_GE(Pool().PageCount(0), 2u);
    for (void* p : blocks)
        Pool().Free(p, 4);

    void* a = Pool().Allocate(100);
    Pool().Free(a, 100);
    EXPECT_EQ(Pool().Allocate(100), a); // last in, first out
    void* b = Pool().Allocate(100);
    EXPECT_NE(a, b);
    Pool().Free(b, 100);
    Pool().Free(a, 100);
}

TEST(MemoryPool, PageCarvingAndSecondPage)
{
    const unsigned idx = MemoryPool::ClassIndex(20000); // 32,768-byte class: 2 per page
    const MemoryPool::SizeClass& c = Pool().Class(idx);
    EXPECT_EQ(c.blocksPerPage, 2u);
    // Drain whatever is free, then count pages taken by three fresh blocks.
    std::vector<void*> drained;
    while (Pool().Class(idx).freeList)
        drained.push_back(Pool().Allocate(20000));
    const unsigned pages = Pool().PageCount(idx);
    void* x = Pool().Allocate(20000);
    void* y = Pool().Allocate(20000);
    EXPECT_EQ(Pool().PageCount(idx), pages + 1);
    EXPECT_EQ(static_cast<char*>(y) - static_cast<char*>(x), 32768); // carved in address order
    void* z = Pool().Allocate(20000);
    EXPECT_EQ(Pool().PageCount(idx), pages + 2);
    for (void* p : {x, y, z})
        Pool().Free(p, 20000);
    for (void* p : drained)
        Pool().Free(p, 20000);
}

TEST(MemoryPool, BigBlocksAreReturnedAndRecordsRecycled)
{
    const unsigned inUse = Pool().BigBlocksInUse();
    const unsigned recycled = Pool().RecycledRecords();
    for (unsigned size : {32768u, 65536u, 100000u})
    {
        void* p = Pool().Allocate(size);
        std::memset(p, 1, size);
        EXPECT_EQ(Pool().BigBlocksInUse(), inUse + 1);
        Pool().Free(p, size);
        EXPECT_EQ(Pool().BigBlocksInUse(), inUse);
        EXPECT_GE(Pool().RecycledRecords(), 1u);
    }
    void* a = Pool().Allocate(40000);
    void* b = Pool().Allocate(50000);
    Pool().Free(a, 40000);
    Pool().Free(a, 40000); // second free of the same block: not found, nothing happens
    EXPECT_EQ(Pool().BigBlocksInUse(), inUse + 1);
    Pool().Free(b, 50000);
    EXPECT_EQ(Pool().BigBlocksInUse(), inUse);
    EXPECT_GE(Pool().RecycledRecords(), recycled + 1);
    int local = 0;
    Pool().Free(&local, 64); // not the pool's: ignored
    Pool().Free(nullptr, 8);
}

TEST(MemoryPool, WrongSizeFreeGoesToOwningClass)
{
    void* p = Pool().Allocate(60); // 64-byte class
    Pool().Free(p, 3000);          // claims a 4,096-byte class size
    const unsigned idx64 = MemoryPool::ClassIndex(60);
    EXPECT_EQ(Pool().Class(idx64).freeList, p);
    EXPECT_EQ(Pool().Allocate(60), p);
    Pool().Free(p, 60);
}

TEST(MemoryPool, SecondRecordChunkAfterAllRecordsUsed)
{
    // Big blocks are only malloc'd, never touched, so this stays cheap.
    const unsigned chunks = Pool().RecordChunkCount();
    std::vector<void*> blocks;
    const unsigned limit = MemoryPool::RecordsPerChunk + Pool().RecycledRecords() + 1; // recycled ones go first
    for (unsigned i = 0; i < limit && Pool().RecordChunkCount() == chunks; ++i)
        blocks.push_back(Pool().Allocate(32768));
    EXPECT_EQ(Pool().RecordChunkCount(), chunks + 1);
    for (void* p : blocks)
        Pool().Free(p, 32768);
}
