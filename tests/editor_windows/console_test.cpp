/*
 * Drives the console window in headless frames, from a double click on a record to the launch of
 * the code editor, and checks clearing the log on play. The fixture puts a small script in the
 * code editor's place; it writes its arguments to a file, which the test waits for and compares.
 * The error log and the editor command are shared by the whole program, so SetUp saves them and
 * TearDown puts them back.
 */
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "Editor/Console.h"
#include "Editor/EditorDriver.h"
#include "Editor/EditorWidgets.h"
#include "Engine/Core/Application.h"
#include "Engine/Entity/Level.h"
#include "Engine/Platform/FileSystem.h"
#include "tests/editor_windows/ItemFinder.h"
#include "tests/support/ImGuiHeadless.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace
{
// Lines of a file once a child process has written it.
std::vector<std::string> WaitForLines(const fs::path& path)
{
    // Waits at most 500 * 10 ms, about five seconds, so a script that never runs leads to a failed
    // comparison and not to a hang.
    for (int i = 0; i < 500 && !fs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> lines;
    // The script renames its finished file into place, so a present file is whole.
    std::string text = ReadFile(path), line;
    for (char c : text)
        if (c == '\n')
        {
            // A line counts once its newline is seen; text after the last newline would be
            // dropped. The script ends every argument with one.
            lines.push_back(line);
            line.clear();
        }
        else
            line.push_back(c);
    return lines;
}
} // namespace

class ConsoleWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::make_unique<TempFolder>("console", TempFolder::Enter);
        savedCommand = Console::CodeEditorCommand();
        savedRecords = ErrorLog::Instance().m_records;
        ErrorLog::Instance().m_records.clear();
        // A harmless stand-in for a code editor: it writes down its arguments.
        script = folder->Path() / "my tools" / "code editor";
        // One line per argument makes a wrongly split path visible as extra lines. The output goes
        // beside the script, found through $0, so it doesn't depend on the working folder.
        WriteFile(script, "#!/bin/sh\n"
                          "out=\"$(dirname \"$0\")/args\"\n"
                          "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\"\n"
                          "mv \"$out.tmp\" \"$out.txt\"\n");
        fs::permissions(script, fs::perms::owner_all);
        // The command is a list, program first. The source path is expected after these fixed
        // arguments.
        Console::CodeEditorCommand() = {script.string(), "--wait"};
        ui.draw = [this] { DrawBody(); };
    }

    void TearDown() override
    {
        Platform::ReapProcesses();
        Console::CodeEditorCommand() = savedCommand;
        ErrorLog::Instance().m_records = savedRecords;
        folder.reset();
    }

    void DrawBody() { DrawWindowAt(console, ImVec2(600, 400)); }

    void Draw() { ui.Step(); }

    // Double-clicks the record's line in the console's list.
    void DoubleClick(int record)
    {
        // The list is a child window that exists after a first frame, so draw before looking it
        // up.
        Draw();
        ImGuiWindow* list = ChildWindow(ui, "Console", "/ConsoleText_");
        ASSERT_NE(list, nullptr);
        ImVec2 at;
        // The line's id is hashed in two steps, as the window pushes it: the record's index under
        // the list's id, then the label under that.
        ASSERT_TRUE(FindItem(ui, list, ItemId(Under(list->ID, record), "##record"), at));
        ui.DoubleClick(at);
    }

    ImGuiHeadless ui;
    Console console{"Console", true};
    std::unique_ptr<TempFolder> folder;
    fs::path script;
    std::vector<std::string> savedCommand;
    std::vector<ErrorLog::Record> savedRecords;
};

TEST_F(ConsoleWindow, DoubleClickOpensTheSourceAsOneArgumentWithoutAShell)
{
    // Blanks, quotes and shell characters in the path stay inside one argument.
    const std::string recordPath = "Game Data\\it's \"odd\" $(touch x); name.cpp";
    ErrorLog::Instance().Log("Take Item", recordPath, 12);
    DoubleClick(0);
    const std::vector<std::string> args = WaitForLines(script.parent_path() / "args.txt");
    // The record's backslash has become a folder separator, and the relative path is made absolute
    // from the working folder.
    const fs::path expected = fs::current_path() / "Game Data" / "it's \"odd\" $(touch x); name.cpp";
    EXPECT_EQ(args, (std::vector<std::string>{"--wait", expected.string()}));
    // A shell would have run the $(touch x) in the name and left this file behind.
    EXPECT_FALSE(fs::exists("x"));
    EXPECT_EQ(ErrorLog::Instance().m_records.size(), 1u); // no failure record
}

TEST_F(ConsoleWindow, RecordWithoutALineIgnoresADoubleClick)
{
    // A launch would fail at once and say so in a record of its own.
    Console::CodeEditorCommand() = {"hw-no-such-code-editor"};
    ErrorLog::Instance().Print("Saved");
    DoubleClick(0);
    // The one record is "Saved" itself; a second would mean that a launch was tried.
    EXPECT_EQ(ErrorLog::Instance().m_records.size(), 1u);
}

TEST_F(ConsoleWindow, FailureAddsARecordNamingTheCommandTried)
{
    Console::CodeEditorCommand() = {"hw-no-such-code-editor", "--wait"};
    const ErrorLog::Record record("m", "Game\\A.cpp", 3);
    // Lowered first, so that finding it raised below is due to the failure's record.
    ErrorLog::Instance().m_newEntries = false;
    EXPECT_FALSE(console.OpenInCodeEditor(record));
    ASSERT_EQ(ErrorLog::Instance().m_records.size(), 1u);
    const ErrorLog::Record& added = ErrorLog::Instance().m_records.back();
    EXPECT_EQ(added.m_message, "\"hw-no-such-code-editor\" does not exist");
    EXPECT_EQ(added.m_line, 0);
    EXPECT_TRUE(added.m_sourcePath.empty());
    EXPECT_TRUE(ErrorLog::Instance().m_newEntries);
    Draw(); // the list scrolls to it and takes the flag
    EXPECT_FALSE(ErrorLog::Instance().m_newEntries);
}

TEST(ConsoleCommand, SplitsAtBlanksAndJoinsBack)
{
    // Runs of blanks count as one separator, and blanks at either end give no empty arguments.
    EXPECT_EQ(Console::SplitCommand("  gedit   --new-window "), (std::vector<std::string>{"gedit", "--new-window"}));
    EXPECT_TRUE(Console::SplitCommand("   ").empty());
    EXPECT_EQ(Console::JoinCommand({"gedit", "--new-window"}), "gedit --new-window");
}

TEST_F(ConsoleWindow, ClearOnPlayEmptiesTheLogWhenTheGameResumes)
{
    // This is the console in the editor's own slot, not the fixture's, since the driver works with
    // the editor's windows.
    Console* shown = Editor::Instance().Window<Console>(Editor::ConsoleSlot);
    ASSERT_NE(shown, nullptr);
    Application& app = Application::Instance();
    app.m_currentLevel = Level::Create("ConsoleTest");
    EditorDriver& driver = EditorDriver::Instance();
    ErrorLog::Instance().Print("before");
    driver.Open();
    driver.Close(); // unticked: the records stay
    EXPECT_EQ(ErrorLog::Instance().m_records.size(), 1u);
    shown->m_clearOnPlay = true;
    driver.Open();
    driver.Close();
    EXPECT_TRUE(ErrorLog::Instance().m_records.empty());
    shown->m_clearOnPlay = false;
    // The level, the edited level and the edit mode are shared with other tests, so no pointer to
    // the destroyed level may stay behind.
    app.m_currentLevel->Destroy();
    app.m_currentLevel = nullptr;
    Editor::Instance().editedLevel = nullptr;
    Editor::Instance().mode |= Editor::EditModeBit;
}
