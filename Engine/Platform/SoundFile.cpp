/*
 * Walks the size fields of RIFF and Ogg data without decoding any of it, and describes the first
 * one that runs past the buffer. The leading four bytes choose the walker. Each walker keeps an
 * offset and checks what is left before it reads a header or steps over a body, so its
 * subtractions cannot wrap. An empty string also covers data that neither walker recognises.
 */
#include "Engine/Platform/SoundFile.h"

#include <cstdint>
#include <cstring>

namespace Platform
{

namespace
{

std::uint32_t ReadLE32(const unsigned char* p)
{
    // Assembled byte by byte, so host byte order and alignment do not matter: 24 08 00 00 gives
    // 0x824, or 2084.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::string ChunkName(const unsigned char* p)
{
    std::string name;
    for (int i = 0; i < 4; ++i)
        name.push_back(p[i] >= 0x20 && p[i] < 0x7f ? char(p[i]) : '?');
    return name;
}

std::string CheckRiff(const unsigned char* data, std::size_t size)
{
    if (size < 12)
        return "the RIFF header is cut short";
    const std::uint64_t declared = ReadLE32(data + 4);
    // The declared size leaves out the 8 bytes of tag and size field. The 64-bit sum cannot wrap,
    // and a file longer than declared passes.
    if (declared + 8 > size)
        return "the RIFF header declares " + std::to_string(declared) + " bytes, the file holds " +
               std::to_string(size - 8);
    std::size_t at = 12;
    while (at < size)
    {
        if (size - at < 8)
            return "chunk header cut short at byte " + std::to_string(at);
        const std::uint64_t chunk = ReadLE32(data + at + 4);
        const std::size_t left = size - at - 8;
        if (chunk > left)
            return "chunk \"" + ChunkName(data + at) + "\" declares " + std::to_string(chunk) + " bytes, " +
                   std::to_string(left) + " follow";
        // A 5-byte chunk at 12 puts the next at 12 + 8 + 5 + 1 = 26. If the last pad byte is
        // absent, the offset ends one past size and the loop stops.
        at += 8 + std::size_t(chunk) + (chunk & 1); // chunks are padded to even sizes
    }
    return {};
}

std::string CheckOgg(const unsigned char* data, std::size_t size)
{
    std::size_t at = 0;
    while (at < size)
    {
        // Only whole page headers are followed; anything else is the decoder's to judge.
        if (size - at < 27 || std::memcmp(data + at, "OggS", 4) != 0)
            return {};
        const std::size_t segments = data[at + 26];
        if (size - at - 27 < segments)
            return "page segment table cut short at byte " + std::to_string(at);
        std::size_t body = 0;
        // The body length is the sum of the table's bytes: 255, 255, 10 makes 520.
        for (std::size_t i = 0; i < segments; ++i)
            body += data[at + 27 + i];
        const std::size_t left = size - at - 27 - segments;
        if (body > left)
            return "page at byte " + std::to_string(at) + " declares " + std::to_string(body) + " bytes, " +
                   std::to_string(left) + " follow";
        at += 27 + segments + body;
    }
    return {};
}

} // namespace

std::string CheckSoundFileSizes(const unsigned char* data, std::size_t size)
{
    if (!data)
        return size ? "no data" : std::string();
    if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0)
        return CheckRiff(data, size);
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0)
        return CheckOgg(data, size);
    return {};
}

bool IsWavOrOgg(const unsigned char* data, std::size_t size)
{
    if (!data)
        return false;
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
        return true;
    return size >= 4 && std::memcmp(data, "OggS", 4) == 0;
}

} // namespace Platform
