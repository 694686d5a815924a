#pragma once
#include <cstddef>
#include <cstdint>

// Size-class allocator for levels, undo actions, physics shapes and tag nodes:
// 14 power-of-two classes from 4 to 32,768 bytes carved from 64 KB pages, and
// big blocks of their own for 32,768 bytes or more. The caller passes the size
// both to Allocate and to Free. No lock: main thread only. Pages are kept
// until exit.
class MemoryPool
{
public:
    static constexpr unsigned ClassCount = 14;
    static constexpr unsigned PageSize = 65536;
    static constexpr unsigned BigSize = 32768;
    static constexpr unsigned RecordsPerChunk = 8192;

    struct BlockRecord
    {
        void* block = nullptr;
        BlockRecord* next = nullptr;
    };

    struct RecordChunk
    {
        BlockRecord* records = nullptr; // RecordsPerChunk entries
        unsigned used = 0;
        unsigned capacity = RecordsPerChunk;
        RecordChunk* previous = nullptr;
    };

    struct SizeClass
    {
        unsigned blockSize = 0; // nominal size: 4 << index
        unsigned stride = 0;    // distance between blocks in a page
        unsigned blocksPerPage = 0;
        BlockRecord* pages = nullptr; // newest first
        void* freeList = nullptr;

        // Pushes block onto this class's free list when one of its pages holds it.
        bool Reclaim(void* block);
    };

    static MemoryPool& Instance();
    ~MemoryPool();

    void* Allocate(unsigned size);
    void Free(void* block, unsigned size);

    // Class index of a request: 0 up to 4 bytes, else floor(log2(size / 4)) + 1.
    static unsigned ClassIndex(unsigned size);

    // Inspection for tests and tools.
    const SizeClass& Class(unsigned index) const { return m_classes[index]; }
    unsigned PageCount(unsigned classIndex) const;
    unsigned BigBlocksInUse() const;
    unsigned RecycledRecords() const;
    unsigned RecordChunkCount() const;

private:
    MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    BlockRecord* NewRecord(unsigned size);

    RecordChunk* m_currentChunk = nullptr;
    BlockRecord* m_bigBlocks = nullptr;
    SizeClass* m_classes = nullptr;
    BlockRecord* m_recycled = nullptr;
};
