/*
 * Serves small requests from per-class free lists threaded through the free blocks themselves, and
 * large ones straight from malloc. Both kinds of memory are tracked by BlockRecords taken from
 * chunks that never move, so the page lists and the big-block list can link records by plain
 * pointer. Allocate adds a page when a class runs dry; Free finds the owner by address and uses
 * the size to choose where to look. The destructor releases everything through the record chunks
 * alone.
 */
#include "Engine/Core/MemoryPool.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
// A free block keeps the link to the next free block in its first bytes. The
// link is a full pointer, so no block may be narrower than one: the 4-byte
// class spaces its blocks a pointer apart (same class, fewer blocks per page).
constexpr unsigned kMinStride = sizeof(void*);

void* Link(void* block)
{
    void* next;
    std::memcpy(&next, block, sizeof next);
    return next;
}

void SetLink(void* block, void* next)
{
    std::memcpy(block, &next, sizeof next);
}

void* HeapAlloc(std::size_t size)
{
    // malloc(0) may return null, which the check below would take for a failure.
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}
} // namespace

// Walks the class's pages, so the cost grows with their number. On false the block is untouched,
// which lets Free try one class after another.
bool MemoryPool::SizeClass::Reclaim(void* block)
{
    const auto* b = static_cast<const unsigned char*>(block);
    for (BlockRecord* page = pages; page; page = page->next)
    {
        const auto* start = static_cast<const unsigned char*>(page->block);
        if (start <= b && b < start + PageSize)
        {
            SetLink(block, freeList);
            freeList = block;
            return true;
        }
    }
    return false;
}

MemoryPool& MemoryPool::Instance()
{
    static MemoryPool pool;
    return pool;
}

MemoryPool::MemoryPool()
{
    m_classes = static_cast<SizeClass*>(HeapAlloc(sizeof(SizeClass) * ClassCount));
    for (unsigned i = 0; i < ClassCount; ++i)
    {
        SizeClass* c = new (&m_classes[i]) SizeClass();
        c->blockSize = 4u << i;
        // With 8-byte pointers, class 0 has blockSize 4 but stride 8, so a page holds 65536 / 8 =
        // 8192 blocks; class 13 gets 65536 / 32768 = 2.
        c->stride = c->blockSize < kMinStride ? kMinStride : c->blockSize;
        c->blocksPerPage = PageSize / c->stride;
    }
    m_currentChunk = static_cast<RecordChunk*>(HeapAlloc(sizeof(RecordChunk)));
    new (m_currentChunk) RecordChunk();
    m_currentChunk->records = static_cast<BlockRecord*>(HeapAlloc(sizeof(BlockRecord) * RecordsPerChunk));
}

MemoryPool::~MemoryPool()
{
    std::free(m_classes);
    m_classes = nullptr;
    // Pages and big blocks alike have a record in some chunk, so the lists are not needed here.
    // Recycled records hold a null block, which free ignores.
    for (RecordChunk* chunk = m_currentChunk; chunk;)
    {
        for (unsigned i = 0; i < chunk->used; ++i)
            std::free(chunk->records[i].block);
        std::free(chunk->records);
        RecordChunk* previous = chunk->previous;
        std::free(chunk);
        chunk = previous;
    }
    m_currentChunk = nullptr;
}

// Counts the bits of size / 4: 5 gives 1 (8-byte blocks), 8 gives 2 (16-byte blocks), so a power
// of two above 4 takes a block of twice its size. Sizes must stay below BigSize: 32767 gives 13,
// the last class.
unsigned MemoryPool::ClassIndex(unsigned size)
{
    if (size <= 4)
        return 0;
    unsigned q = size / 4;
    unsigned bits = 0;
    while (q)
    {
        ++bits;
        q >>= 1;
    }
    return bits;
}

MemoryPool::BlockRecord* MemoryPool::NewRecord(unsigned size)
{
    if (m_currentChunk->used == m_currentChunk->capacity)
    {
        auto* chunk = static_cast<RecordChunk*>(HeapAlloc(sizeof(RecordChunk)));
        new (chunk) RecordChunk();
        chunk->records = static_cast<BlockRecord*>(HeapAlloc(sizeof(BlockRecord) * RecordsPerChunk));
        chunk->previous = m_currentChunk;
        m_currentChunk = chunk;
    }
    BlockRecord* r = &m_currentChunk->records[m_currentChunk->used];
    r->block = HeapAlloc(size);
    r->next = nullptr;
    ++m_currentChunk->used; // counted only once its block exists
    return r;
}

void* MemoryPool::Allocate(unsigned size)
{
    if (size >= BigSize)
    {
        BlockRecord* r;
        if (m_recycled)
        {
            r = m_recycled;
            // Allocated before the record is unlinked: if this throws, the record is still on the
            // recycled list.
            r->block = HeapAlloc(size);
            m_recycled = r->next;
            r->next = nullptr;
        }
        else
        {
            r = NewRecord(size);
        }
        r->next = m_bigBlocks;
        m_bigBlocks = r;
        return r->block;
    }

    SizeClass& c = m_classes[ClassIndex(size)];
    if (!c.freeList)
    {
        BlockRecord* page = NewRecord(PageSize);
        page->next = c.pages;
        c.pages = page;
        auto* base = static_cast<unsigned char*>(page->block);
        // Chains the new blocks in address order; the last one ends the list.
        for (unsigned j = 0; j < c.blocksPerPage; ++j)
            SetLink(base + j * c.stride, j + 1 < c.blocksPerPage ? base + (j + 1) * c.stride : nullptr);
        c.freeList = base;
    }
    void* block = c.freeList;
    // The link is read before the block is handed out, since the caller's data will overwrite it.
    c.freeList = Link(block);
    return block;
}

void MemoryPool::Free(void* block, unsigned size)
{
    if (!block || !m_classes) // m_classes is gone only after the pool's destruction
        return;
    if (size < BigSize)
    {
        if (m_classes[ClassIndex(size)].Reclaim(block))
            return;
        // Wrong size given: the class whose page holds the block takes it.
        for (unsigned i = 0; i < ClassCount; ++i)
            if (m_classes[i].Reclaim(block))
                return;
    }
    // link holds the address of the pointer that leads to r, so the head and a middle record
    // unlink alike. A block found nowhere is ignored.
    BlockRecord** link = &m_bigBlocks;
    for (BlockRecord* r = m_bigBlocks; r; link = &r->next, r = r->next)
    {
        if (r->block == block)
        {
            std::free(r->block);
            r->block = nullptr;
            *link = r->next;
            // next now serves the recycled list, so it may change only after the unlinking above.
            r->next = m_recycled;
            m_recycled = r;
            return;
        }
    }
}

unsigned MemoryPool::PageCount(unsigned classIndex) const
{
    unsigned n = 0;
    for (BlockRecord* p = m_classes[classIndex].pages; p; p = p->next)
        ++n;
    return n;
}

unsigned MemoryPool::BigBlocksInUse() const
{
    unsigned n = 0;
    for (BlockRecord* p = m_bigBlocks; p; p = p->next)
        ++n;
    return n;
}

unsigned MemoryPool::RecycledRecords() const
{
    unsigned n = 0;
    for (BlockRecord* p = m_recycled; p; p = p->next)
        ++n;
    return n;
}

unsigned MemoryPool::RecordChunkCount() const
{
    unsigned n = 0;
    for (RecordChunk* c = m_currentChunk; c; c = c->previous)
        ++n;
    return n;
}
