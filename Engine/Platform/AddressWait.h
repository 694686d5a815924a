#pragma once
// Sleeping on a 32-bit word until another thread moves it on and wakes the
// sleepers: the kernel's wait at once, without the spin of std::atomic's
// wait, which yields the core a few times first. On a busy machine each
// yield hands the core to another thread until the scheduler's next tick,
// milliseconds later, and the thread stays runnable all that while.
#include <atomic>

namespace Platform
{

// Sleeps while `word` holds `expected`; returns at once when it does not.
// It may also return for no reason: the caller looks again.
void WaitOnAddress(const std::atomic<unsigned>& word, unsigned expected);
// Wakes up to `count` threads sleeping on `word`; one; every one.
void WakeByAddress(std::atomic<unsigned>& word, unsigned count);
void WakeByAddressSingle(std::atomic<unsigned>& word);
void WakeByAddressAll(std::atomic<unsigned>& word);

} // namespace Platform
