#include "Engine/Platform/PoolBlocks.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <sys/mman.h>

namespace Platform
{
namespace
{
constexpr std::size_t HugePageBytes = std::size_t{2} << 20;
constexpr std::size_t RegionBytes = 4 * HugePageBytes;
static_assert(RegionBytes % PoolBlockBytes == 0);

struct Blocks
{
    std::mutex lock;
    unsigned char* next = nullptr; // the current region's first block not handed out yet
    unsigned char* end = nullptr;
    void* freed = nullptr;         // freed blocks, each linking to the one freed before
};

// Never destroyed: pools with static storage hand their blocks back during
// exit, in any order with the other statics.
Blocks& State()
{
    static Blocks* blocks = new Blocks;
    return *blocks;
}
} // namespace

void* AllocatePoolBlock()
{
    Blocks& b = State();
    std::lock_guard<std::mutex> hold(b.lock);
    if (b.freed)
    {
        void* block = b.freed;
        b.freed = *static_cast<void**>(block);
        return block;
    }
    if (b.next == b.end)
    {
        // From the heap, so that leak checkers still see what pooled
        // objects point to; aligned to a huge page so that the whole
        // region can be one. Kept until exit: each of its blocks is held
        // by a pool, on the freed list or still ahead of `next`.
        void* region = std::aligned_alloc(HugePageBytes, RegionBytes);
        if (!region)
            throw std::bad_alloc();
        // Only advice: without transparent huge pages the region stays in
        // small pages and everything works the same.
        madvise(region, RegionBytes, MADV_HUGEPAGE);
        b.next = static_cast<unsigned char*>(region);
        b.end = b.next + RegionBytes;
    }
    void* block = b.next;
    b.next += PoolBlockBytes;
    return block;
}

void FreePoolBlock(void* block)
{
    if (!block)
        return;
    Blocks& b = State();
    std::lock_guard<std::mutex> hold(b.lock);
    *static_cast<void**>(block) = b.freed;
    b.freed = block;
}

} // namespace Platform
