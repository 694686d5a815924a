#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace content
{

struct Image
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(size_t(w) * h * 4, 0) {}
    uint8_t* At(int x, int y) { return &rgba[(size_t(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
    void Set(int x, int y, int r, int g, int b, int a = 255);
};

enum class DxtFormat
{
    DXT1,
    DXT3,
    DXT5
};

// Halves the image with a 2x2 box filter (each side at least 1).
Image Downsample(const Image& src);

// Writes a DDS file; with mips the full chain down to 1 x 1 is stored. `fast` picks the
// quicker colour fit, good enough for flat-shaded interface art.
bool WriteDds(const std::string& path, const Image& image, DxtFormat format, bool mips, bool fast = false);

} // namespace content
