/*
 * Puts a thread to sleep on a word, and wakes threads of the same process from it, through the
 * Linux futex system call.
 */
#include "Engine/Platform/AddressWait.h"

#include <climits>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform
{
namespace
{
static_assert(sizeof(std::atomic<unsigned>) == sizeof(unsigned) && std::atomic<unsigned>::is_always_lock_free,
              "the kernel waits on the word itself");

long Futex(const std::atomic<unsigned>& word, int op, unsigned value)
{
    // The futex word is the atomic's own storage; the kernel reads it atomically.
    return syscall(SYS_futex, reinterpret_cast<const unsigned*>(&word), op, value, nullptr, nullptr, 0);
}
} // namespace

void WaitOnAddress(const std::atomic<unsigned>& word, unsigned expected)
{
    // The kernel compares the word with expected before it sleeps, so a change made just before
    // the call is not missed.
    Futex(word, FUTEX_WAIT_PRIVATE, expected);
}

void WakeByAddress(std::atomic<unsigned>& word, unsigned count)
{
    // The kernel takes the count as an int, so larger values are cut to INT_MAX.
    Futex(word, FUTEX_WAKE_PRIVATE, count < INT_MAX ? count : INT_MAX);
}

void WakeByAddressSingle(std::atomic<unsigned>& word)
{
    WakeByAddress(word, 1);
}

void WakeByAddressAll(std::atomic<unsigned>& word)
{
    WakeByAddress(word, INT_MAX);
}

} // namespace Platform
