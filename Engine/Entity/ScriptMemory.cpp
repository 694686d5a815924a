#include "Engine/Entity/ScriptMemory.h"

#include <new>

#include "Engine/Entity/Script.h"
#include "Engine/Platform/PoolBlocks.h"

namespace ScriptMemory
{
namespace
{
constexpr std::size_t Line = 64;
constexpr std::size_t Grain = 16;
static_assert(LargestSlot <= Platform::PoolBlockBytes);

struct Slots
{
    void* freed = nullptr;        // freed slots, each linking to the one freed before
    unsigned char* next = nullptr; // the current block's first slot not handed out yet
    unsigned char* end = nullptr;
};

// One entry per slot size, by size / Grain. Never destroyed: scripts that
// statics own are deleted during exit, in any order with the other statics.
Slots* Table()
{
    static Slots* table = new Slots[LargestSlot / Grain + 1]{};
    return table;
}
} // namespace

std::size_t SlotSize(std::size_t size)
{
    std::size_t slot = Grain;
    while (slot < size && slot < Line)
        slot *= 2;
    return slot >= size ? slot : (size + Line - 1) / Line * Line;
}

void* Allocate(std::size_t size)
{
    const std::size_t slot = SlotSize(size);
    if (!InSlots || slot > LargestSlot)
        return ::operator new(size);
    Slots& s = Table()[slot / Grain];
    if (s.freed)
    {
        void* storage = s.freed;
        s.freed = *static_cast<void**>(storage);
        return storage;
    }
    if (static_cast<std::size_t>(s.end - s.next) < slot)
    {
        s.next = static_cast<unsigned char*>(Platform::AllocatePoolBlock());
        s.end = s.next + Platform::PoolBlockBytes / slot * slot;
    }
    void* storage = s.next;
    s.next += slot;
    return storage;
}

void Free(void* storage, std::size_t size)
{
    if (!storage)
        return;
    const std::size_t slot = SlotSize(size);
    if (!InSlots || slot > LargestSlot)
        return ::operator delete(storage);
    Slots& s = Table()[slot / Grain];
    *static_cast<void**>(storage) = s.freed;
    s.freed = storage;
}

} // namespace ScriptMemory

void* Script::operator new(std::size_t size)
{
    return ScriptMemory::Allocate(size);
}

void Script::operator delete(void* storage, std::size_t size)
{
    ScriptMemory::Free(storage, size);
}
