/*
 * Tests the DDS reader from header to loader: the level plan that Parse makes, the input it
 * refuses, the file handling of LoadDDS, and the scan for transparent texels in Opaque. The
 * helpers build files in memory, with the header fields a case needs and either filler or chosen
 * blocks as image data. Parse cases run as a parameterised table, while LoadDDS reads from a
 * temporary folder and its error-log records are counted. Opaque works from the Info that Parse
 * filled in, so those tests assert a successful Parse first.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Graphics/Assets/DdsFile.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "tests/support/TempFolder.h"

namespace
{
// Copies in the machine's own byte order, which fits the little-endian DDS format on a
// little-endian machine. off + 4 must not go past the end of b.
void Put32(std::vector<uint8_t>& b, size_t off, uint32_t v)
{
    std::memcpy(&b[off], &v, 4);
}

// A DDS file with the given header values and `dataBytes` bytes of image data.
std::vector<uint8_t> MakeDds(uint32_t w, uint32_t h, uint32_t mips, const char* fourCC, size_t dataBytes,
                             uint32_t linearSize = 0)
{
    // 128 bytes are the 4-byte magic and the 124-byte header. Fields not set below stay 0, the
    // pixel format flags among them, so the good files here must be accepted without those.
    std::vector<uint8_t> b(128, 0);
    std::memcpy(&b[0], "DDS ", 4);
    Put32(b, 4, 124);
    // The header stores the height before the width.
    Put32(b, 12, h);
    Put32(b, 16, w);
    Put32(b, 20, linearSize);
    Put32(b, 28, mips);
    // Exactly four characters are copied, without the ending zero, so fourCC must point to at
    // least four.
    std::memcpy(&b[84], fourCC, 4);
    b.insert(b.end(), dataBytes, uint8_t(0xAB));
    return b;
}

// Bytes of a full chain of DXT levels.
size_t ChainBytes(uint32_t w, uint32_t h, uint32_t block, uint32_t levels)
{
    // Each side halves until it is 1 and then stays there. 64 x 64 DXT1 with 7 levels gives 2048 +
    // 512 + 128 + 32 + 8 + 8 + 8 = 2744 bytes.
    size_t total = 0;
    for (uint32_t i = 0; i < levels; ++i)
    {
        total += DdsFile::LevelSize(w, h, block);
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    return total;
}
} // namespace

TEST(DdsParse, LevelPlanOfAMipChain)
{
    // DXT1 uses 8 bytes for each 4 x 4 block, so the top level has 64 * 32 blocks or 16384 bytes.
    // From 4 x 2 down, a level still fills one whole block, which is why the sizes stop at 8.
    auto file = MakeDds(256, 128, 9, "DXT1", ChainBytes(256, 128, 8, 9), 16384);
    DdsFile::Info info;
    ASSERT_EQ(DdsFile::Parse(file.data(), file.size(), info), DdsFile::Error::None);
    std::vector<size_t> sizes;
    for (auto& lv : info.levels)
        sizes.push_back(lv.size);
    EXPECT_EQ(sizes, (std::vector<size_t>{16384, 4096, 1024, 256, 64, 16, 8, 8, 8}));
    EXPECT_EQ(info.levels.back().width, 1u);
    EXPECT_EQ(info.levels.back().height, 1u);
    // Offsets count from the start of the image data, so the 128 header bytes are not part of the
    // sum.
    EXPECT_EQ(info.levels[3].offset, 16384u + 4096u + 1024u);
    EXPECT_EQ(info.format, DdsFile::kFormatDXT1);
}

struct DdsCase
{
    const char* name;
    std::vector<uint8_t> bytes;
    DdsFile::Error expected;
    // Compared only when expected is None; the refused cases give 0.
    size_t levels;
};

// GoogleTest finds this function by the argument's type and prints a case by its name instead of
// by its bytes.
void PrintTo(const DdsCase& c, std::ostream* os)
{
    *os << c.name;
}

class DdsCases : public ::testing::TestWithParam<DdsCase>
{};

TEST_P(DdsCases, ParsesOrRefusesWithinTheFile)
{
    const DdsCase& c = GetParam();
    DdsFile::Info info;
    // An exact-size copy: anything reading past the end trips ASan.
    std::vector<uint8_t> exact(c.bytes);
    // The empty case still gets one allocated byte, while Parse is told a length of 0.
    auto* heap = new uint8_t[exact.size() ? exact.size() : 1];
    // data() of an empty vector may be null, which memcpy must not be given.
    if (!exact.empty())
        std::memcpy(heap, exact.data(), exact.size());
    // EXPECT rather than ASSERT: an ASSERT would return on failure and skip the delete[] below.
    EXPECT_EQ(DdsFile::Parse(heap, exact.size(), info), c.expected) << c.name;
    if (c.expected == DdsFile::Error::None)
    {
        EXPECT_EQ(info.levels.size(), c.levels) << c.name;
        EXPECT_LE(info.dataSize + DdsFile::kHeaderEnd, exact.size()) << c.name;
    }
    delete[] heap;
}

// Eight PNG bytes are too few for a header yet give BadMagic, so the magic is judged before the
// header's length; four bytes with the right magic give TooShort. The top level of 64 x 64 DXT1
// needs 2048 bytes, so 511 is Truncated, and so is a full chain that lacks one block. A 4 x 4
// picture has levels of 4, 2 and 1, so a mip count of 20 is cut to 3.
INSTANTIATE_TEST_SUITE_P(
    Table, DdsCases,
    ::testing::Values(DdsCase{"empty", {}, DdsFile::Error::TooShort, 0},
                      DdsCase{"magic only", {'D', 'D', 'S', ' '}, DdsFile::Error::TooShort, 0},
                      DdsCase{"bad magic",
                              [] {
                                  auto b = MakeDds(4, 4, 1, "DXT1", 8);
                                  // One wrong byte in an otherwise whole file, so nothing but the
                                  // magic can cause the refusal.
                                  b[0] = 'X';
                                  return b;
                              }(),
                              DdsFile::Error::BadMagic, 0},
                      DdsCase{"png bytes", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, DdsFile::Error::BadMagic, 0},
                      DdsCase{"header cut short",
                              [] {
                                  auto b = MakeDds(4, 4, 1, "DXT1", 0);
                                  // Ends inside the 128-byte header with the magic intact.
                                  b.resize(100);
                                  return b;
                              }(),
                              DdsFile::Error::TooShort, 0},
                      DdsCase{"unknown format", MakeDds(4, 4, 1, "ATI2", 16), DdsFile::Error::UnknownFormat, 0},
                      DdsCase{"zero width", MakeDds(0, 4, 1, "DXT1", 8), DdsFile::Error::BadSize, 0},
                      DdsCase{"huge height", MakeDds(4, 0x40000000, 1, "DXT5", 16), DdsFile::Error::BadSize, 0},
                      DdsCase{"no data", MakeDds(8, 8, 1, "DXT5", 0), DdsFile::Error::Truncated, 0},
                      DdsCase{"truncated top level", MakeDds(64, 64, 1, "DXT1", 511), DdsFile::Error::Truncated, 0},
                      DdsCase{"truncated mips", MakeDds(64, 64, 7, "DXT1", ChainBytes(64, 64, 8, 7) - 8),
                              DdsFile::Error::Truncated, 0},
                      // A header whose linear size is too small must not shorten what is checked.
                      DdsCase{"wrong linear size, full data",
                              MakeDds(4096, 4, 13, "DXT1", ChainBytes(4096, 4, 8, 13), 16), DdsFile::Error::None, 13},
                      DdsCase{"mip count 0 is one level", MakeDds(8, 8, 0, "DXT3", 64), DdsFile::Error::None, 1},
                      DdsCase{"mip count 1 is one level", MakeDds(8, 8, 1, "DXT5", 64), DdsFile::Error::None, 1},
                      DdsCase{"mip count past the chain", MakeDds(4, 4, 20, "DXT1", ChainBytes(4, 4, 8, 3)),
                              DdsFile::Error::None, 3}),
    [](const ::testing::TestParamInfo<DdsCase>& i) {
        // GoogleTest allows only letters, digits and underscores in these names, and they must
        // stay unique after the change: "magic only" becomes "magic_only".
        std::string n = i.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

// Broken files are refused before any GL call, each with one error-log record;
// a missing file is silent.
TEST(LoadDDS, BrokenFilesGiveIdZeroAndOneRecord)
{
    TempFolder dir("dds");
    struct File
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } files[] = {
        {"short.dds", {'D', 'D', 'S'}},
        {"magic.dds",
         [] {
             auto b = MakeDds(4, 4, 1, "DXT1", 8);
             b[1] = 'X';
             return b;
         }()},
        {"size.dds", MakeDds(0, 0, 1, "DXT1", 8)},
        {"mips.dds", MakeDds(32, 32, 6, "DXT5", 100)},
        {"format.dds", MakeDds(4, 4, 1, "RGBA", 64)},
    };
    // Each file fails for a different reason. In mips.dds the top level alone needs 8 * 8 * 16 =
    // 1024 bytes, and 100 are there.
    for (auto& f : files)
    {
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before LoadDDS opens it.
        std::ofstream(dir / f.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
        // The log is shared and keeps earlier records, so the test compares the growth and not the
        // total.
        size_t before = ErrorLog::Instance().m_records.size();
        EXPECT_EQ(LoadDDS((dir / f.name).string()), 0u) << f.name;
        EXPECT_EQ(ErrorLog::Instance().m_records.size(), before + 1) << f.name;
    }
    // A folder or a FIFO named like a texture is listed with the textures:
    // refused without being read (a folder's size is no size, a FIFO blocks).
    std::filesystem::create_directory(dir / "Extra.dds");
    // ASSERT, because without the FIFO the loop below would test a missing file, which leaves no
    // record.
    ASSERT_EQ(::mkfifo((dir / "fifo.dds").c_str(), 0600), 0);
    for (const char* name : {"Extra.dds", "fifo.dds"})
    {
        size_t before = ErrorLog::Instance().m_records.size();
        EXPECT_EQ(LoadDDS((dir / name).string()), 0u) << name;
        EXPECT_EQ(ErrorLog::Instance().m_records.size(), before + 1) << name;
    }
    size_t before = ErrorLog::Instance().m_records.size();
    EXPECT_EQ(LoadDDS((dir / "missing.dds").string()), 0u);
    EXPECT_EQ(ErrorLog::Instance().m_records.size(), before);
}

namespace
{
struct OpacityCase
{
    const char* what;
    const char* fourCC;
    uint32_t width, height;
    // DXT1 blocks have 8 bytes. DXT3 and DXT5 blocks have 16, with the alpha in the first 8 and
    // the colours after it.
    std::vector<uint8_t> block; // repeated over every block of every level
    bool opaque;
};
} // namespace

// A picture over the whole screen may hide the scene only when no texel of it
// lets anything through.
TEST(DdsOpacity, EveryTexelOfEveryLevelMustBeFullyOpaque)
{
    // In the last row the end points are 255 and 128. The index byte 0x01 gives the first texel
    // index 1, which is 128, and the other texels index 0, which is 255, so one texel decides the
    // result.
    const OpacityCase cases[] = {
        // DXT1: four colours when the first is above the second.
        {"DXT1 four colours", "DXT1", 8, 8, {0x00, 0xF8, 0x1F, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, true},
        {"DXT1 three colours, index 3 used", "DXT1", 8, 8, {0x1F, 0x00, 0x00, 0xF8, 0x00, 0x00, 0x00, 0xC0}, false},
        {"DXT1 three colours, index 3 unused", "DXT1", 8, 8, {0x1F, 0x00, 0x00, 0xF8, 0x55, 0x55, 0x55, 0x55}, true},
        // Index 3 only in the padding below a 4 x 2 picture.
        {"DXT1 transparent padding", "DXT1", 4, 2, {0x1F, 0x00, 0x00, 0xF8, 0x00, 0x00, 0xFF, 0xFF}, true},
        {"DXT3 all 15", "DXT3", 4, 4, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {"DXT3 one 14", "DXT3", 4, 4, {0xFF, 0xEF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        // DXT5: end points 255 and 255, every index 0, 1 or 7 (255 in this mode).
        {"DXT5 all 255", "DXT5", 4, 4, {0xFF, 0xFF, 0x48, 0x92, 0x24, 0xF9, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        // Index 6 is 0 when the first end point is not above the second.
        {"DXT5 index 6", "DXT5", 4, 4, {0xFF, 0xFF, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"DXT5 second end point below 255",
         "DXT5",
         4,
         4,
         {0xFF, 0x80, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         false},
    };
    for (const OpacityCase& c : cases)
    {
        // Rounded up to whole blocks: 8 x 8 needs 4 of them, and 4 x 2 still needs 1.
        const uint32_t blocks = ((c.width + 3) / 4) * ((c.height + 3) / 4);
        std::vector<uint8_t> file = MakeDds(c.width, c.height, 1, c.fourCC, 0);
        for (uint32_t i = 0; i < blocks; ++i)
            file.insert(file.end(), c.block.begin(), c.block.end());
        DdsFile::Info info;
        ASSERT_EQ(DdsFile::Parse(file.data(), file.size(), info), DdsFile::Error::None) << c.what;
        EXPECT_EQ(DdsFile::Opaque(file.data() + DdsFile::kHeaderEnd, info), c.opaque) << c.what;
    }

    // A transparent block in the smallest level counts as much as one in the first.
    std::vector<uint8_t> chain = MakeDds(8, 8, 4, "DXT1", 0);
    const uint8_t four[8] = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
    // The first colour is below the second, so index 3 is transparent, and 0x03 gives it to the
    // first texel. That is the one texel a 1 x 1 level shows; elsewhere in the block the hole
    // would be padding.
    const uint8_t holed[8] = {0x1F, 0x00, 0x00, 0xF8, 0x03, 0, 0, 0};
    // The opaque blocks fill the levels 8 x 8, 4 x 4 and 2 x 2, so the holed block that follows is
    // the whole 1 x 1 level.
    for (int i = 0; i < 4 + 1 + 1; ++i)
        chain.insert(chain.end(), four, four + 8);
    chain.insert(chain.end(), holed, holed + 8);
    DdsFile::Info info;
    ASSERT_EQ(DdsFile::Parse(chain.data(), chain.size(), info), DdsFile::Error::None);
    // With fewer levels the holed block would lie outside the plan and the check below would test
    // nothing.
    ASSERT_EQ(info.levels.size(), 4u);
    EXPECT_FALSE(DdsFile::Opaque(chain.data() + DdsFile::kHeaderEnd, info));
}
