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

// Under AddressSanitizer every script is a heap block of its own, so that a
// script used after its deletion is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define HW_SCRIPTS_ON_THE_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HW_SCRIPTS_ON_THE_HEAP 1
#endif
#endif
#ifdef HW_SCRIPTS_ON_THE_HEAP
inline constexpr bool InSlots = false;
#else
inline constexpr bool InSlots = true;
#endif

// Scripts larger than this come from the general heap.
inline constexpr std::size_t LargestSlot = 8192;

// The slot size that `size` bytes take.
std::size_t SlotSize(std::size_t size);

// Storage for a script of `size` bytes; throws std::bad_alloc.
void* Allocate(std::size_t size);
// Gives back storage from Allocate, with the same size; null is ignored.
void Free(void* storage, std::size_t size);

} // namespace ScriptMemory
