#pragma once
// Monotonic high-resolution clock, sleeping and the hardware thread count.
#include <cstdint>

namespace Platform
{

// Ticks of a monotonic clock; PerformanceFrequency() ticks per second.
std::int64_t PerformanceCounter();
std::int64_t PerformanceFrequency();
// Win32-shaped forms of the two above; always succeed (return nonzero).
int QueryPerformanceCounter(std::int64_t* count);
int QueryPerformanceFrequency(std::int64_t* frequency);

// Milliseconds since the layer was first used (message time stamps).
std::uint32_t TickCount();

void SleepNanoseconds(std::int64_t ns);
void SleepMilliseconds(std::int64_t ms);

// Hardware threads the system reports, never below 1, capped by the
// environment variable HEARTHWICK_WORKERS when it holds a positive number.
unsigned HardwareThreadCount();
// Pure form of the rule above, for the tests: reported = what the system
// says (0 when unknown), cap = the variable's text or null.
unsigned CappedThreadCount(unsigned reported, const char* cap);

} // namespace Platform
