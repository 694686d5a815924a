/*
 * Builds a quiet sine tone in memory at 22050 samples a second, then writes it behind a hand-made
 * RIFF header whose numbers go out in the machine's own byte order.
 */
#include "tests/support/TestWav.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

bool WriteTestWav(const std::string& path, int milliseconds)
{
    const std::uint32_t rate = 22050;
    const std::uint32_t samples = rate * std::uint32_t(milliseconds) / 1000;
    std::vector<std::int16_t> data(samples);
    for (std::uint32_t i = 0; i < samples; ++i)
        data[i] = std::int16_t(8000 * std::sin(i * 0.06));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    auto put32 = [f](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto put16 = [f](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    // Counts the bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // chunk's header, then two a sample.
    put32(36 + samples * 2);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    std::fwrite("data", 1, 4, f);
    put32(samples * 2);
    std::fwrite(data.data(), 2, data.size(), f);
    return std::fclose(f) == 0;
}
