#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Platform/FileSystem.h"

// Parsing of DXT-compressed DDS files, kept apart from the GL upload so that
// every size check can run without a context.
namespace DdsFile
{

constexpr uint32_t kFormatDXT1 = 0x83F1; // GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
constexpr uint32_t kFormatDXT3 = 0x83F2;
constexpr uint32_t kFormatDXT5 = 0x83F3;
constexpr size_t kHeaderEnd = 128;   // magic + 124-byte header
constexpr uint32_t kMaxSide = 16384; // larger sides are refused as corrupt

enum class Error
{
    None,
    TooShort,
    BadMagic,
    BadSize,
    UnknownFormat,
    Truncated
};

struct Level
{
    uint32_t width = 0, height = 0;
    size_t offset = 0; // from the start of the image data
    size_t size = 0;
};

struct Info
{
    uint32_t width = 0, height = 0;
    uint32_t linearSize = 0;
    uint32_t mipCount = 0;  // as stored in the header
    uint32_t format = 0;    // GL compressed format
    uint32_t blockSize = 0; // 8 for DXT1, else 16
    std::vector<Level> levels;
    size_t dataSize = 0; // bytes of image data the levels need
};

// Byte size of one compressed level.
size_t LevelSize(uint32_t width, uint32_t height, uint32_t blockSize);

// Reads the header of `bytes` and plans the levels to upload: every level the
// header announces (a mip count of 0 or 1 gives one, a count past the full
// chain stops at 1 x 1), or only the top one when `topLevelOnly`. The file must
// hold every planned level; nothing past its end is ever referenced.
Error Parse(const uint8_t* bytes, size_t size, Info& out, bool topLevelOnly = false);

const char* ErrorText(Error e);

// True when every texel of every planned level has alpha 255, so a picture of
// it drawn with blending covers what lies under it. `data` is the image data
// (the file from kHeaderEnd on) that Parse planned `info` for.
bool Opaque(const uint8_t* data, const Info& info);

// Reads a whole regular file; anything else (missing, a folder or FIFO of
// that name, unreadable, too large) is refused and says why.
Platform::FileRead ReadFile(const std::string& path, std::vector<uint8_t>& out);

} // namespace DdsFile
