#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "Engine/Entity/Handle.h"
#include "Engine/Platform/PoolBlocks.h"

namespace PoolSlot
{
// A word of the slot's header after the generation, free for the pool's
// owner (a component pool keeps the slot's place in its live list there).
// Zero in a slot that was never handed out.
inline std::uint32_t& ListIndex(void* slot)
{
    return *(static_cast<std::uint32_t*>(slot) + 1);
}
static_assert(ObjectOffset >= 2 * sizeof(std::uint32_t), "the header holds the generation and the list index");
} // namespace PoolSlot

// Fixed-size slots handed out from large blocks (from Platform's pool blocks,
// which a walk over many slots reads with few address translations) that go
// back only when the pool itself is destroyed. Freed slots are reused last
// in, first out. No locks: allocation and release happen on the main thread
// only.
template <class T>
class ObjectPool
{
    static_assert(alignof(T) <= PoolSlot::ObjectOffset, "pooled types must not need extended alignment");

public:
    static constexpr std::size_t BlockBytes = 65520;
    // The free-list link lives in the object's storage, so a slot holds at
    // least one pointer after its header.
    static constexpr std::size_t SlotSize =
        (PoolSlot::ObjectOffset + (sizeof(T) > sizeof(void*) ? sizeof(T) : sizeof(void*)) + PoolSlot::ObjectOffset -
         1) /
        PoolSlot::ObjectOffset * PoolSlot::ObjectOffset;
    static constexpr std::uint32_t SlotsPerBlock = static_cast<std::uint32_t>(BlockBytes / SlotSize);
    static_assert(SlotsPerBlock > 0, "type too large for a pool block");
    static_assert(SlotsPerBlock * SlotSize + sizeof(void*) <= Platform::PoolBlockBytes,
                  "a block and its link fit in a platform block");

    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Hands the blocks back; objects still live are not destroyed (by then
    // the shutdown has destroyed every level).
    ~ObjectPool()
    {
        unsigned char* block = blocks;
        while (block)
        {
            unsigned char* older = BlockLink(block);
            Platform::FreePoolBlock(block);
            block = older;
        }
    }

    template <class... Args>
    Handle Allocate(Args&&... args)
    {
        unsigned char* slot;
        if (live == highWater)
        {
            const std::uint32_t k = highWater;
            if (k % SlotsPerBlock == 0)
                NewBlock();
            slot = blocks + static_cast<std::size_t>(k % SlotsPerBlock) * SlotSize;
            // Counted only once the slot is in use, so a throwing constructor
            // leaves the pool consistent.
        }
        else
        {
            slot = freeHead;
        }
        unsigned char* next = Link(slot);
        new (PoolSlot::Object(slot)) T(std::forward<Args>(args)...);
        if (slot != freeHead)
            ++highWater;
        std::uint32_t& generation = PoolSlot::Generation(slot);
        ++generation;
        ++live;
        if (slot == freeHead)
            freeHead = next;
        return Handle{slot, generation};
    }

    // The handle must name a live object of this pool; generations are not
    // compared here.
    void Free(Handle handle)
    {
        unsigned char* slot = static_cast<unsigned char*>(handle.slot);
        static_cast<T*>(PoolSlot::Object(slot))->~T();
        ++PoolSlot::Generation(slot);
        Link(slot) = freeHead;
        --live;
        freeHead = slot;
    }

    std::uint32_t Live() const { return live; }
    std::uint32_t HighWater() const { return highWater; }
    std::uint32_t BlockCount() const
    {
        std::uint32_t n = 0;
        for (unsigned char* b = blocks; b; b = BlockLink(b))
            ++n;
        return n;
    }

private:
    static unsigned char*& Link(unsigned char* slot) { return *static_cast<unsigned char**>(PoolSlot::Object(slot)); }
    static unsigned char*& BlockLink(unsigned char* block)
    {
        return *reinterpret_cast<unsigned char**>(block + static_cast<std::size_t>(SlotsPerBlock) * SlotSize);
    }

    void NewBlock()
    {
        unsigned char* block = static_cast<unsigned char*>(Platform::AllocatePoolBlock());
        for (std::uint32_t i = 0; i < SlotsPerBlock; ++i)
        {
            unsigned char* slot = block + static_cast<std::size_t>(i) * SlotSize;
            new (slot) std::uint32_t(0);
            new (static_cast<std::uint32_t*>(static_cast<void*>(slot)) + 1) std::uint32_t(0);
            new (PoolSlot::Object(slot)) unsigned char*(nullptr);
        }
        new (block + static_cast<std::size_t>(SlotsPerBlock) * SlotSize) unsigned char*(blocks);
        blocks = block;
    }

    unsigned char* blocks = nullptr;
    unsigned char* freeHead = nullptr;
    std::uint32_t live = 0;
    std::uint32_t highWater = 0;
};
