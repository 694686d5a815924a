#include "Engine/Graphics/Assets/DdsFile.h"

#include <cstring>

namespace DdsFile
{
namespace
{
uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
} // namespace

size_t LevelSize(uint32_t width, uint32_t height, uint32_t blockSize)
{
    return size_t((width + 3) / 4) * size_t((height + 3) / 4) * blockSize;
}

Error Parse(const uint8_t* bytes, size_t size, Info& out, bool topLevelOnly)
{
    out = Info{};
    if (size < 4)
        return Error::TooShort;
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
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    out.dataSize = offset;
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

Platform::FileRead ReadFile(const std::string& path, std::vector<uint8_t>& out)
{
    return Platform::ReadWholeFile(path, out);
}

} // namespace DdsFile
