#pragma once
// Where scripts live: each size of script in slots of its own, carved in
// address order from pool blocks, so that the scripts of a level, created
// entity by entity, lie in that order and the script update reads them as
// one stream. A slot of up to a cache line never straddles two; a larger one
// starts on a line. Main thread only, as scripts are created and deleted
// only there.
#include <cstddef>

namespace ScriptMemory
{

// Scripts larger than this come from the general heap.
inline constexpr std::size_t LargestSlot = 8192;

// The slot size that `size` bytes take.
std::size_t SlotSize(std::size_t size);

// Storage for a script of `size` bytes; throws std::bad_alloc.
void* Allocate(std::size_t size);
// Gives back storage from Allocate, with the same size; null is ignored.
void Free(void* storage, std::size_t size);

} // namespace ScriptMemory
