/*
 * Checks a DXT-compressed DDS image held in memory, plans where each mip level lies in it, and
 * tells whether the picture is fully opaque. Parse turns the header into an Info whose level
 * offsets count from the end of the header. Opaque then walks those levels block by block over the
 * image data alone, so it must be given an Info that Parse accepted and a pointer already past the
 * header. Nothing is kept between calls.
 */
#include "Engine/Graphics/Assets/DdsFile.h"

#include <algorithm>
#include <cstring>

namespace DdsFile
{
namespace
{
uint32_t Read32(const uint8_t* p)
{
    // Joining the bytes by shifts gives the little-endian value on any host and asks no alignment
    // of p.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
} // namespace

size_t LevelSize(uint32_t width, uint32_t height, uint32_t blockSize)
{
    // Sides round up to whole 4 x 4 blocks: 10 x 5 with 8-byte blocks takes 3 * 2 * 8 = 48 bytes,
    // and a 1 x 1 level still takes one block.
    return size_t((width + 3) / 4) * size_t((height + 3) / 4) * blockSize;
}

Error Parse(const uint8_t* bytes, size_t size, Info& out, bool topLevelOnly)
{
    out = Info{};
    if (size < 4)
        return Error::TooShort;
    // Checked before the full header length, so that a short file of another kind is reported as
    // not DDS rather than as too short.
    if (std::memcmp(bytes, "DDS ", 4) != 0)
        return Error::BadMagic;
    if (size < kHeaderEnd)
        return Error::TooShort;

    out.height = Read32(bytes + 12);
    out.width = Read32(bytes + 16);
    out.linearSize = Read32(bytes + 20);
    out.mipCount = Read32(bytes + 28);
    const uint8_t* cc = bytes + 84;
    if (std::memcmp(cc, "DXT1", 4) == 0)
        out.format = kFormatDXT1;
    else if (std::memcmp(cc, "DXT3", 4) == 0)
        out.format = kFormatDXT3;
    else if (std::memcmp(cc, "DXT5", 4) == 0)
        out.format = kFormatDXT5;
    else
        return Error::UnknownFormat;
    out.blockSize = out.format == kFormatDXT1 ? 8 : 16;

    if (out.width == 0 || out.height == 0 || out.width > kMaxSide || out.height > kMaxSide)
        return Error::BadSize;

    uint32_t wanted = (topLevelOnly || out.mipCount <= 1) ? 1 : out.mipCount;
    uint32_t w = out.width, h = out.height;
    size_t offset = 0;
    for (uint32_t i = 0; i < wanted; ++i)
    {
        Level lv{w, h, offset, LevelSize(w, h, out.blockSize)};
        out.levels.push_back(lv);
        offset += lv.size;
        if (w == 1 && h == 1)
            break; // the chain ends at 1 x 1
        // Each side halves, rounding down, and stays at 1 once there: 8 x 2 is followed by 4 x 1,
        // 2 x 1 and 1 x 1.
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    out.dataSize = offset;
    // The header length was checked above, so this subtraction cannot wrap below zero.
    if (size - kHeaderEnd < out.dataSize)
        return Error::Truncated;
    return Error::None;
}

const char* ErrorText(Error e)
{
    switch (e)
    {
    case Error::None:
        return "ok";
    case Error::TooShort:
        return "file too short for a DDS header";
    case Error::BadMagic:
        return "not a DDS file";
    case Error::BadSize:
        return "bad image size in DDS header";
    case Error::UnknownFormat:
        return "unsupported DDS format (DXT1, DXT3 or DXT5 expected)";
    case Error::Truncated:
        return "DDS file shorter than its image data";
    }
    return "?";
}

namespace
{
// `inside` has bit t set for each texel t (row t / 4, column t % 4) of the
// block that lies in the picture; the padding of edge blocks is never read.
bool OpaqueBlock(const uint8_t* b, uint32_t format, unsigned inside)
{
    if (format == kFormatDXT1)
    {
        // With the first colour not above the second, index 3 is transparent black.
        const unsigned c0 = unsigned(b[0]) | unsigned(b[1]) << 8, c1 = unsigned(b[2]) | unsigned(b[3]) << 8;
        if (c0 > c1)
            return true;
        for (int t = 0; t < 16; ++t)
            if ((inside >> t & 1) && ((b[4 + t / 4] >> (2 * (t % 4))) & 3) == 3)
                return false;
        return true;
    }
    if (format == kFormatDXT3)
    {
        // Alpha is stored as four bits per texel, low half first: texel 5 is the high half of byte
        // 2. Only 15 stands for full alpha.
        for (int t = 0; t < 16; ++t)
            if ((inside >> t & 1) && ((b[t / 2] >> (4 * (t % 2))) & 0xF) != 0xF)
                return false;
        return true;
    }
    // DXT5: two alpha end points and sixteen 3-bit indices.
    const unsigned a0 = b[0], a1 = b[1];
    // The indices straddle bytes, so all 48 bits are gathered first: texel 5 takes bits 15 to 17,
    // which lie in two bytes.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(b[2 + i]) << (8 * i);
    for (int t = 0; t < 16; ++t)
    {
        const unsigned index = unsigned(bits >> (3 * t)) & 7;
        // With a0 above a1, indices 2 to 7 are six steps between the end points. Otherwise 2 to 5
        // are four steps, 6 is 0 and 7 is 255: a0 = 0 and a1 = 255 make index 2 (4 * 0 + 1 * 255)
        // / 5 = 51.
        unsigned alpha;
        if (index == 0)
            alpha = a0;
        else if (index == 1)
            alpha = a1;
        else if (a0 > a1)
            alpha = ((8 - index) * a0 + (index - 1) * a1) / 7;
        else if (index < 6)
            alpha = ((6 - index) * a0 + (index - 1) * a1) / 5;
        else
            alpha = index == 6 ? 0 : 255;
        if ((inside >> t & 1) && alpha != 255)
            return false;
    }
    return true;
}
} // namespace

bool Opaque(const uint8_t* data, const Info& info)
{
    if (info.levels.empty() || info.blockSize == 0)
        return false;
    for (const Level& level : info.levels)
    {
        const uint32_t across = std::max(1u, (level.width + 3) / 4), down = std::max(1u, (level.height + 3) / 4);
        if (size_t(across) * down * info.blockSize > level.size)
            return false;
        for (uint32_t by = 0; by < down; ++by)
            for (uint32_t bx = 0; bx < across; ++bx)
            {
                // A level 2 texels wide and 1 high sets bits 0 and 1 only, so inside is 3 and the
                // other 14 texels cannot make the picture count as transparent.
                unsigned inside = 0;
                for (unsigned t = 0; t < 16; ++t)
                    if (bx * 4 + t % 4 < level.width && by * 4 + t / 4 < level.height)
                        inside |= 1u << t;
                if (!OpaqueBlock(data + level.offset + (size_t(by) * across + bx) * info.blockSize, info.format,
                                 inside))
                    return false;
            }
    }
    return true;
}

Platform::FileRead ReadFile(const std::string& path, std::vector<uint8_t>& out)
{
    return Platform::ReadWholeFile(path, out);
}

} // namespace DdsFile
