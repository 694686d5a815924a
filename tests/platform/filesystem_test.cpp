/*
 * Checks the file layer against a real temporary folder: wildcard search, backslash paths,
 * starting programs and bounded whole-file reads. The fixture gives each test its own folder,
 * which the test fills before calling the platform functions on it. Table-driven cases cover the
 * pattern rules and the read results, where one status has to agree with everything else the read
 * reports.
 */
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "Engine/Platform/FileSystem.h"
#include "tests/support/TempFolder.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace
{

class TempDir : public ::testing::Test
{
protected:
    // Writes a single byte. The folder must already exist, so a test creates "Data" before
    // touching a file in it.
    void Touch(const std::string& name) { std::ofstream(dir_ / name) << "x"; }
    TempFolder dir_{"platform"};
};

} // namespace

TEST(Wildcard, MatchesAsWindowsDoes)
{
    // Rules that differ from a plain glob: "*.*" matches a name without a dot, and "Town.*"
    // matches "Town". A "?" needs exactly one character, so "?own.xml" refuses "own.xml", and an
    // empty pattern matches nothing.
    struct Case
    {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.xml", "Town.xml", true},  {"*.xml", "Town.XML", true},    {"*.xml", "Town.xml.bak", false},
        {"*.xml", "xml", false},      {"*.*", "Readme", true},        {"*.*", "a.b.c", true},
        {"*", "anything", true},      {"?own.xml", "Town.xml", true}, {"?own.xml", "own.xml", false},
        {"Level_*", "level_2", true}, {"*.lmf", "chef.lmf", true},    {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},   {"Town.*", "Town", true},       {"", "x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

TEST_F(TempDir, SearchListsCaseInsensitivelySorted)
{
    for (const char* n : {"beta.xml", "Alpha.xml", "alpha2.xml", "Gamma.XML", "_under.xml", "zeta.txt", "B.xml"})
        Touch(n);
    fs::create_directory(dir_ / "folder.xml");
    auto names = FindFileNames(dir_.Path().string() + "/*.xml");
    // The order fits comparing in upper case: '_' (0x5F) comes after 'G' (0x47) but would come
    // before 'g' (0x67). "Alpha.xml" leads "alpha2.xml" because '.' sorts before '2'.
    std::vector<std::string> expected = {"Alpha.xml",  "alpha2.xml", "B.xml",     "beta.xml",
                                         "folder.xml", "Gamma.XML",  "_under.xml"};
    EXPECT_EQ(names, expected);

    auto all = FindFiles(dir_.Path().string() + "\\*"); // backslash path, as data files write it
    // Seven files and one folder; the "." and ".." entries are left out.
    ASSERT_EQ(all.size(), 8u);
    for (const auto& f : all)
    {
        EXPECT_NE(f.name, ".");
        EXPECT_NE(f.name, "..");
        EXPECT_EQ(f.directory, f.name == "folder.xml") << f.name;
    }
}

TEST_F(TempDir, MissingFolderAndEmptyMaskGiveNothing)
{
    EXPECT_TRUE(FindFiles(dir_.Path().string() + "/nothere/*.xml").empty());
    EXPECT_TRUE(FindFiles(dir_.Path().string() + "/").empty());
}

TEST_F(TempDir, BackslashPathsReachTheFile)
{
    fs::create_directory(dir_ / "Data");
    Touch("Data/Tags.xml");
    std::string winPath = dir_.Path().string() + "\\Data\\Tags.xml";
    EXPECT_EQ(NormalisePath("Data\\EntityTags\\Tags.xml"), "Data/EntityTags/Tags.xml");
    EXPECT_TRUE(FileExists(winPath));
    std::FILE* f = OpenFile(winPath, "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(DeleteFile(winPath));
    EXPECT_FALSE(FileExists(winPath));
}

TEST_F(TempDir, SpawnRunsArgumentsWithoutAShell)
{
    // Through a shell this would touch "x" and then run a second command.
    fs::path literal = dir_ / "x; touch y";
    // Success means the program was started, not that it has finished, so the loop below looks for
    // the file for up to about three seconds.
    ASSERT_EQ(SpawnProcess({"touch", literal.string()}), 0);
    for (int i = 0; i < 300 && !fs::exists(literal); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(literal));
    EXPECT_FALSE(fs::exists(dir_ / "x"));
    ReapProcesses();
}

TEST(Spawn, MissingProgramAndEmptyListAreErrors)
{
    // Failures come back as errno values, including a program that cannot be found.
    EXPECT_EQ(SpawnProcess({"hw-no-such-program-xyz", "file.cpp"}), ENOENT);
    EXPECT_EQ(SpawnProcess({}), EINVAL);
}

// Loaders read only regular files, and no more than their bound: a folder or
// FIFO named like a data file is refused at once (a FIFO would block a plain
// open for ever, a folder's "size" would be allocated), and only a name that
// does not exist is missing.
TEST_F(TempDir, WholeFileReadsAcceptOnlyBoundedRegularFiles)
{
    // The explicit length of 4 keeps the zero byte, which would otherwise end the string after
    // "ab".
    std::ofstream(dir_ / "small.bin", std::ios::binary) << std::string("ab\0c", 4);
    std::ofstream(dir_ / "large.bin", std::ios::binary) << std::string(100, 'x');
    fs::create_directory(dir_ / "Extra.dds");
    ASSERT_EQ(::mkfifo((dir_ / "GameLocalData.xml").c_str(), 0600), 0) << std::strerror(errno);
    struct Case
    {
        const char* name;
        FileRead::Status status;
    } cases[] = {{"small.bin", FileRead::Ok},          {"large.bin", FileRead::TooLarge},
                 {"missing.bin", FileRead::Missing},   {"nofolder/x.bin", FileRead::Missing},
                 {"Extra.dds", FileRead::NotRegular},  {"GameLocalData.xml", FileRead::NotRegular}};
    for (const Case& c : cases)
    {
        // Starts non-empty, so each failing case also proves that old contents are cleared.
        std::vector<unsigned char> bytes{1, 2, 3};
        // With a bound of 64, the 4-byte file is read and the 100-byte one is refused as too
        // large.
        const FileRead read = ReadWholeFile((dir_ / c.name).string(), bytes, 64);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_EQ(static_cast<bool>(read), c.status == FileRead::Ok) << c.name;
        EXPECT_EQ(read.Describe().empty(), c.status == FileRead::Ok) << c.name;
        if (c.status == FileRead::Ok)
            EXPECT_EQ(bytes, (std::vector<unsigned char>{'a', 'b', 0, 'c'}));
        else
            EXPECT_TRUE(bytes.empty()) << c.name;
    }
}
