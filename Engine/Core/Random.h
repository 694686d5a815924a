#pragma once
#include <random>

// The calling thread's own generator, seeded from one value of the random
// device when the thread first draws (workers draw at start-up), so random
// numbers need no lock.
std::mt19937& ThreadRandomEngine();

// Uniform value between the smaller and the larger of a and b.
template <typename T>
T RandomRange(T a, T b);

template <>
float RandomRange<float>(float a, float b);
template <>
double RandomRange<double>(double a, double b);

// A uniform int in [min(a, b), max(a, b)], both ends included, without bias.
int RandomRangeInt(int a, int b);
