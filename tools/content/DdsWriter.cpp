/*
 * Turns an RGBA image held in memory into a block-compressed DDS texture on disk. WriteDds builds
 * a list of levels, each halved from the one before by Downsample, compresses them with squish
 * into one buffer, largest first, and puts a 128-byte header in front. The bytes go to a temporary
 * file that is renamed to the target only after both writes and the close have succeeded.
 */
#include "DdsWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <squish.h>

namespace content
{

// Out-of-range channels saturate instead of wrapping: 300 is stored as 255 and -5 as 0. The
// position is not checked, so x and y must lie inside the image.
void Image::Set(int x, int y, int r, int g, int b, int a)
{
    uint8_t* p = At(x, y);
    p[0] = uint8_t(std::clamp(r, 0, 255));
    p[1] = uint8_t(std::clamp(g, 0, 255));
    p[2] = uint8_t(std::clamp(b, 0, 255));
    p[3] = uint8_t(std::clamp(a, 0, 255));
}

Image Downsample(const Image& src)
{
    Image dst(std::max(1, src.width / 2), std::max(1, src.height / 2));
    for (int y = 0; y < dst.height; ++y)
        for (int x = 0; x < dst.width; ++x)
            for (int c = 0; c < 4; ++c)
            {
                int sum = 0, n = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                    {
                        // A side of length 1 would otherwise be read at index 1, so the clamp
                        // reads its only row or column twice.
                        int sx = std::min(src.width - 1, x * 2 + dx);
                        int sy = std::min(src.height - 1, y * 2 + dy);
                        sum += src.At(sx, sy)[c];
                        ++n;
                    }
                dst.At(x, y)[c] = uint8_t(sum / n);
            }
    return dst;
}

namespace
{
void Put32(std::vector<uint8_t>& b, size_t off, uint32_t v)
{
    std::memcpy(&b[off], &v, 4); // the format is little-endian, as is the host
}
} // namespace

bool WriteDds(const std::string& path, const Image& image, DxtFormat format, bool mips, bool fast)
{
    int flags = format == DxtFormat::DXT1 ? squish::kDxt1 : format == DxtFormat::DXT3 ? squish::kDxt3 : squish::kDxt5;
    if (fast)
        flags |= squish::kColourRangeFit;
    std::vector<Image> levels{image};
    // Runs until both sides are 1: 8x2 gives 8x2, 4x1, 2x1 and 1x1.
    if (mips)
        while (levels.back().width > 1 || levels.back().height > 1)
            levels.push_back(Downsample(levels.back()));

    std::vector<uint8_t> data;
    for (const Image& lv : levels)
    {
        size_t size = size_t(squish::GetStorageRequirements(lv.width, lv.height, flags));
        size_t at = data.size();
        data.resize(at + size);
        // The address is taken after the resize, which may have moved the buffer.
        squish::CompressImage(lv.rgba.data(), lv.width, lv.height, &data[at], flags);
    }
    // The header holds the size of the top level alone, not of the whole chain.
    uint32_t topSize = uint32_t(squish::GetStorageRequirements(image.width, image.height, flags));

    std::vector<uint8_t> header(128, 0);
    std::memcpy(&header[0], "DDS ", 4);
    Put32(header, 4, 124);
    Put32(header, 8,
          0x1 | 0x2 | 0x4 | 0x1000 | 0x80000 |
              (mips ? 0x20000 : 0)); // caps, height, width, pixel format, linear size, mip count
    Put32(header, 12, uint32_t(image.height));
    Put32(header, 16, uint32_t(image.width));
    Put32(header, 20, topSize);
    Put32(header, 28, uint32_t(levels.size()));
    Put32(header, 76, 32);
    Put32(header, 80, 0x4); // four-character code present
    const char* cc = format == DxtFormat::DXT1 ? "DXT1" : format == DxtFormat::DXT3 ? "DXT3" : "DXT5";
    std::memcpy(&header[84], cc, 4);
    Put32(header, 108, 0x1000 | (mips ? 0x400008 : 0)); // texture, mip map, complex

    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(header.data(), 1, header.size(), f) == header.size() &&
              std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose stands first so the file is closed even after a failed write; it also reports errors
    // in flushing buffered bytes.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok)
    {
        std::remove(tmp.c_str());
        return false;
    }
    std::filesystem::rename(tmp, path);
    return true;
}

} // namespace content
