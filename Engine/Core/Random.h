#pragma once
#include <random>

// The calling thread's own generator, seeded from one value of the random
// device when the thread first draws (workers draw at start-up), so random
// numbers need no lock.
std::mt19937& ThreadRandomEngine();

// While it lives, the calling thread draws from `engine` instead. Work that
// any thread may run (a submitted pass's chunk, taken by a worker or by the
// main thread while it waits) draws from a generator of its own this way, so
// the main thread's sequence, which the game's own choices follow, does not
// depend on which thread ran it.
class ScopedRandomEngine
{
public:
    explicit ScopedRandomEngine(std::mt19937& engine);
    ~ScopedRandomEngine();
    ScopedRandomEngine(const ScopedRandomEngine&) = delete;
    ScopedRandomEngine& operator=(const ScopedRandomEngine&) = delete;

private:
    std::mt19937* previous;
};

// Uniform value between the smaller and the larger of a and b.
template <typename T>
T RandomRange(T a, T b);

template <>
float RandomRange<float>(float a, float b);
template <>
double RandomRange<double>(double a, double b);

// A uniform int in [min(a, b), max(a, b)], both ends included, without bias.
int RandomRangeInt(int a, int b);
