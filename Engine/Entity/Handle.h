#pragma once

#include <cstddef>
#include <cstdint>

// Every pool slot starts with its 32-bit generation; the object follows at a
// fixed offset, so a handle can be resolved without knowing the pool.
namespace PoolSlot
{
inline constexpr std::size_t ObjectOffset = alignof(std::max_align_t);

inline std::uint32_t& Generation(void* slot)
{
    return *static_cast<std::uint32_t*>(slot);
}
inline void* Object(void* slot)
{
    return static_cast<unsigned char*>(slot) + ObjectOffset;
}
} // namespace PoolSlot

// A reference to a pooled object that survives the object: {slot, generation}.
// A slot's generation is odd while it holds an object and even while free, and
// it changes on every allocation and release, so a handle whose object is gone
// (even if the slot was reused) resolves to null.
struct Handle
{
    void* slot = nullptr;
    std::uint32_t generation = 0;

    // The object in the slot while it is the one this handle was made for.
    void* Get() const
    {
        if (!slot || PoolSlot::Generation(slot) != generation)
            return nullptr;
        return PoolSlot::Object(slot);
    }

    template <class T>
    T* Get() const
    {
        return static_cast<T*>(Get());
    }

    bool IsNull() const { return slot == nullptr; }

    friend bool operator==(const Handle& a, const Handle& b)
    {
        return a.slot == b.slot && a.generation == b.generation;
    }
    friend bool operator!=(const Handle& a, const Handle& b) { return !(a == b); }
};
