/*
 * Checks the two gates on sound file bytes: CheckSoundFileSizes, which returns a refusal text when
 * a declared size does not fit, and IsWavOrOgg, which tells by the leading bytes whether the data
 * is one of the two formats. The broken inputs are made by patching size fields in a generated WAV
 * or cutting bytes off a real Ogg file, so each differs from an accepted file in a known place.
 */
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

#include "Engine/Platform/SoundFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWav.h"

using Platform::CheckSoundFileSizes;

namespace
{

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Overwrites four existing bytes, least significant first, as RIFF stores its sizes: 1000 is 0x3e8
// and becomes e8 03 00 00. The string must already reach at + 4.
void Put32(std::string& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = char((v >> (8 * i)) & 0xff);
}

// An empty result means the bytes were accepted.
std::string Check(const std::string& bytes)
{
    return CheckSoundFileSizes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

} // namespace

TEST(SoundFileSizes, DeclaredSizesMustFitInTheFile)
{
    TempFolder dir("soundfile");
    ASSERT_TRUE(WriteTestWav((dir / "tone.wav").string(), 20));
    const std::string wav = ReadAll((dir / "tone.wav").string());
    // A plain WAV header takes 44 bytes; the patches at offsets 4 and 40 rely on it being there.
    ASSERT_GT(wav.size(), 44u);
    const std::string ogg = ReadAll(std::string(HW_SOURCE_DIR) + "/Assets/Audio/Audio_Chime.ogg");
    ASSERT_GT(ogg.size(), 58u);

    struct Case
    {
        const char* name;
        std::string bytes;
        const char* refusal; // text of the refusal, or null when accepted
    };
    std::string hugeData = wav, hugeRiff = wav, oddChunk = wav, cutOgg = ogg;
    Put32(hugeData, 40, 0xffffffffu);
    // The RIFF size is raised too, and the case expects that outer size to be refused. Adding the
    // 8 header bytes to 0xffffffff in 32 bits would wrap to 7 and look small.
    Put32(hugeData, 4, 0xffffffffu);
    Put32(hugeRiff, 4, 0xfffffff0u);
    // A trailing chunk of odd size may omit its pad byte at the very end.
    oddChunk += std::string("junk\x03\0\0\0abc", 11);
    // The RIFF size counts everything after its own first 8 bytes, so it has to grow with the
    // added chunk.
    Put32(oddChunk, 4, std::uint32_t(oddChunk.size() - 8));
    std::string hugeChunk = oddChunk;
    // The added chunk is 11 bytes, four of name, four of size and three of data, so its size field
    // starts 7 bytes before the end.
    Put32(hugeChunk, hugeChunk.size() - 7, 1000);
    cutOgg.resize(ogg.size() - 1);

    const Case cases[] = {
        {"generated WAV", wav, nullptr},
        {"data chunk of 4 GB", hugeData, "RIFF header declares"},
        {"RIFF size past the end", hugeRiff, "RIFF header declares"},
        {"odd final chunk without its pad", oddChunk, nullptr},
        {"chunk past the end", hugeChunk, "chunk \"junk\" declares 1000"},
        {"RIFF header cut short", wav.substr(0, 10), "cut short"},
        {"chunk header cut short",
         [&] {
             // Twelve bytes of RIFF header and four of chunk name remain, without the chunk's
             // size. A RIFF size of 8 matches the 16 bytes, so the outer check passes and the
             // chunk header is what fails.
             std::string s = wav.substr(0, 16);
             Put32(s, 4, 8);
             return s;
         }(),
         "cut short"},
        {"Ogg Vorbis", ogg, nullptr},
        {"Ogg page cut short", cutOgg, "page at byte"},
        {"neither format: left to the decoder", "not a sound", nullptr},
        {"empty", "", nullptr},
    };
    for (const Case& c : cases)
    {
        const std::string why = Check(c.bytes);
        if (c.refusal)
            EXPECT_NE(why.find(c.refusal), std::string::npos) << c.name << ": " << why;
        else
            EXPECT_EQ(why, "") << c.name;
    }
}

TEST(SoundFileSizes, OnlyWavAndOggReachADecoder)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool decoded;
    };
    // The lengths are passed explicitly because the literals hold zero bytes, at which a plain
    // string conversion would stop.
    const Case cases[] = {
        {"RIFF WAVE", std::string("RIFF\x04\0\0\0WAVE", 12), true},
        {"Ogg", "OggS", true},
        {"RIFF of another kind", std::string("RIFF\x04\0\0\0AVI ", 12), false},
        {"AIFF", std::string("FORM\x04\0\0\0AIFF", 12), false},
        {"text", "not a sound", false},
        {"empty", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Platform::IsWavOrOgg(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()),
                  c.decoded)
            << c.name;
}
