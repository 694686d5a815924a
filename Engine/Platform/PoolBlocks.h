#pragma once
// Memory for the pools that a pass walks every frame (entities, components,
// scripts), in blocks carved in address order from large regions that the
// kernel is asked to back with huge pages. A walk over a large level then
// needs a few dozen address translations, not tens of thousands, and on a
// virtual machine each one the TLB misses costs several trips to memory.
// Regions are kept until exit; freed blocks are handed out again.
#include <cstddef>

namespace Platform
{

inline constexpr std::size_t PoolBlockBytes = 65536;

// A block of PoolBlockBytes, aligned to a cache line. Throws std::bad_alloc
// when the system has no memory left. Any thread.
void* AllocatePoolBlock();
// Takes back a block that AllocatePoolBlock gave; null is ignored.
void FreePoolBlock(void* block);

} // namespace Platform
