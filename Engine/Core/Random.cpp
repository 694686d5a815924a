/*
 * Hands each thread its own generator, unless a ScopedRandomEngine has lent it another; the range
 * functions all draw through ThreadRandomEngine.
 */
#include "Engine/Core/Random.h"

namespace
{
thread_local std::mt19937* t_borrowed = nullptr;
} // namespace

std::mt19937& ThreadRandomEngine()
{
    thread_local std::mt19937 engine{std::random_device{}()};
    return t_borrowed ? *t_borrowed : engine;
}

ScopedRandomEngine::ScopedRandomEngine(std::mt19937& engine) : previous(t_borrowed)
{
    t_borrowed = &engine;
}

ScopedRandomEngine::~ScopedRandomEngine()
{
    // Restoring the previous engine lets scopes nest, provided they end in reverse order on the
    // same thread.
    t_borrowed = previous;
}

namespace
{
// The main thread's engine exists from process start.
[[maybe_unused]] const bool g_mainEngineSeeded = (ThreadRandomEngine(), true);
} // namespace

template <>
float RandomRange<float>(float a, float b)
{
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    // The largest draws round up to 2^32 as float, so u can be exactly 1.
    const float u = static_cast<float>(ThreadRandomEngine()()) / 4294967296.0f;
    return (hi - lo) * u + lo;
}

template <>
double RandomRange<double>(double a, double b)
{
    const double lo = a < b ? a : b;
    const double hi = a < b ? b : a;
    std::mt19937& engine = ThreadRandomEngine();
    const double first = static_cast<double>(engine());
    const double second = static_cast<double>(engine());
    // Two draws form one 64-bit value, the first as its low half.
    const double u = (first + second * 4294967296.0) / 18446744073709551616.0;
    return (hi - lo) * u + lo;
}

int RandomRangeInt(int a, int b)
{
    // The distribution requires its bounds in ascending order.
    std::uniform_int_distribution<int> distribution(a < b ? a : b, a < b ? b : a);
    return distribution(ThreadRandomEngine());
}
