#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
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
    void Touch(const std::string& name) { std::ofstream(dir_ / name) << "x"; }
    TempFolder dir_{"platform"};
};

} // namespace

TEST(Wildcard, MatchesAsWindowsDoes)
{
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
    std::vector<std::string> expected = {"Alpha.xml",  "alpha2.xml", "B.xml",     "beta.xml",
                                         "folder.xml", "Gamma.XML",  "_under.xml"};
    EXPECT_EQ(names, expected);

    auto all = FindFiles(dir_.Path().string() + "\\*"); // backslash path, as data files write it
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
    ASSERT_EQ(SpawnProcess({"touch", literal.string()}), 0);
    for (int i = 0; i < 300 && !fs::exists(literal); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(literal));
    EXPECT_FALSE(fs::exists(dir_ / "x"));
    ReapProcesses();
}

TEST(Spawn, MissingProgramAndEmptyListAreErrors)
{
    EXPECT_EQ(SpawnProcess({"hw-no-such-program-xyz", "file.cpp"}), ENOENT);
    EXPECT_EQ(SpawnProcess({}), EINVAL);
}
