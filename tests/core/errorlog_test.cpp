#include <filesystem>
#include <gtest/gtest.h>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/XMLHandle.h"
#include "tests/support/TempFolder.h"

// The log opens its file on first use, once per process, so the file cases run
// in a child process of their own.

TEST(ErrorLog, RecordFileNameIsAfterLastBackslash)
{
    struct Case
    {
        const char* path;
        const char* file;
    };
    const Case cases[] = {
        {"Game\\Scripts\\Player.cpp", "Player.cpp"},
        {"GameController.cpp", "GameController.cpp"},
        {"Game/Scripts/Player.cpp", "Game/Scripts/Player.cpp"}, // slashes do not separate
        {"Game\\", ""},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        const ErrorLog::Record r("m", c.path, 7);
        EXPECT_EQ(r.m_fileName, c.file) << c.path;
        EXPECT_EQ(r.m_sourcePath, c.path);
        EXPECT_EQ(r.m_line, 7);
        EXPECT_FALSE(r.m_selected);
    }
}

TEST(ErrorLog, RecordTextNamesFileAndLineOnlyWhenThereIsALine)
{
    EXPECT_EQ(ErrorLog::Record("Take Item", "Engine\\Scripts\\Foo.cpp", 42).GetText(), "[Foo.cpp 42] Take Item");
    EXPECT_EQ(ErrorLog::Record("Saved", "", 0).GetText(), "Saved");
    // A message is shown as it is, never read as a format.
    EXPECT_EQ(ErrorLog::Record("100% %s", "A.cpp", 1).GetText(), "[A.cpp 1] 100% %s");
}

// The log macro names its caller relative to the repository, in the record's
// backslash form, so the file name is split off as for any other record.
TEST(ErrorLog, LogMacroNamesTheCallerRelativeToTheRepository)
{
    ErrorLog& log = ErrorLog::Instance();
    const std::size_t before = log.m_records.size();
    HW_LOG("probe " + std::to_string(1));
    const int line = __LINE__ - 1;
    ASSERT_EQ(log.m_records.size(), before + 1);
    const ErrorLog::Record& r = log.m_records.back();
    EXPECT_EQ(r.m_message, "probe 1");
    EXPECT_EQ(r.m_sourcePath, "tests\\core\\errorlog_test.cpp");
    EXPECT_EQ(r.m_fileName, "errorlog_test.cpp");
    EXPECT_EQ(r.m_line, line);
    log.m_records.pop_back();
}

// A path the compiler was handed relative to the build folder (a compiler
// cache does that) names the same file as the mapped absolute one.
TEST(ErrorLog, SourcePathDropsTheBuildFoldersLeadingDots)
{
    EXPECT_STREQ(LogSourcePath("Engine/Core/XMLHandle.cpp").text, "Engine\\Core\\XMLHandle.cpp");
    EXPECT_STREQ(LogSourcePath("../../tests/core/errorlog_test.cpp").text, "tests\\core\\errorlog_test.cpp");
    EXPECT_STREQ(LogSourcePath("./../Game/main.cpp").text, "Game\\main.cpp");
    EXPECT_STREQ(LogSourcePath("Game/../x.cpp").text, "Game\\..\\x.cpp"); // only leading dots go
}

TEST(ErrorLog, LogAppendsRecordOnlyAndPrintWritesOneLine)
{
    TempFolder dir("core", TempFolder::Enter);
    std::filesystem::create_directory("Log");
    WriteFile("Log/Error.txt", "left from an earlier run\n");
    EXPECT_EXIT(
        {
            ErrorLog& log = ErrorLog::Instance();
            const std::size_t before = log.m_records.size();
            log.m_newEntries = true;
            log.Log("Take Item", "Game\\Inventory.cpp", 42);
            bool ok = log.m_newEntries && log.m_records.size() == before + 1 &&
                      log.m_records.back().m_fileName == "Inventory.cpp" && log.m_records.back().m_line == 42;
            ok = ok && ReadFile("Log/Error.txt").empty(); // emptied by first use; Log writes nothing
            log.m_newEntries = false;
            log.Print("Cannot Load Patrol Paths");
            ok =
                ok && log.m_newEntries && log.m_records.back().m_line == 0 && log.m_records.back().m_sourcePath.empty();
            log.Print("second");
            ok = ok && ReadFile("Log/Error.txt") == "Cannot Load Patrol Paths\nsecond\n";
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ErrorLog, RunWithoutLoggingLeavesOldFileAndAFolderThatCannotBeMadeIsHarmless)
{
    TempFolder dir("core", TempFolder::Enter);
    std::filesystem::create_directory("Log");
    WriteFile("Log/Error.txt", "old\n");
    // Reading a good document logs nothing, so the old file stays as it was.
    WriteFile("good.xml", "<Root><A/></Root>");
    EXPECT_EXIT(
        {
            XMLHandle h;
            std::exit(h.Open("good", "Root", XMLFlags::Read) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile("Log/Error.txt"), "old\n");

    // A folder Log that cannot be made (a file in its place) loses nothing
    // but the files.
    std::filesystem::remove_all("Log");
    WriteFile("Log", "a file where the folder should be");
    EXPECT_EXIT(
        {
            ErrorLog& log = ErrorLog::Instance();
            log.Print("nowhere to go");
            const bool ok = !log.m_file.is_open() && log.m_records.back().m_message == "nowhere to go" &&
                            ReadFile("Log") == "a file where the folder should be";
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "nowhere to go");
}

// A modder who edited a file sees why it was refused without the editor:
// every record, logged or printed, reaches standard error and
// Log/Records.txt at once, with its source; the folder is made when missing.
TEST(ErrorLog, EveryRecordReachesStandardErrorAndTheRecordsFile)
{
    TempFolder dir("core", TempFolder::Enter);
    EXPECT_EXIT(
        {
            ErrorLog& log = ErrorLog::Instance();
            log.Log("Level file not found: Data/Levels/A.xml", "Engine\\Entity\\Level.cpp", 88);
            log.Print("Cannot Load Patrol Paths");
            const bool ok = ReadFile("Log/Records.txt") ==
                                "[Level.cpp 88] Level file not found: Data/Levels/A.xml\nCannot Load Patrol Paths\n" &&
                            ReadFile("Log/Error.txt") == "Cannot Load Patrol Paths\n";
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "\\[Level.cpp 88\\] Level file not found: Data/Levels/A.xml\nCannot Load Patrol Paths\n");
}
