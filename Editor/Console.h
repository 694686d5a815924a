#pragma once
// The "Console" window: the error log's records, one selectable line each.
// Double-clicking a record with a source line opens its file in the code
// editor, started from an argument list (never through a shell) with the
// file's path as one argument.
//
//     Console::CodeEditorCommand() = {"gedit", "--new-window"};
//     console.OpenInCodeEditor(record); // runs: gedit --new-window <path>
#include <string>
#include <vector>

#include "Editor/Editor.h"
#include "Engine/Core/ErrorLog.h"

class Console : public EWindow
{
public:
    Console(const std::string& title, bool open);

    void Draw() override;

    // The game resumes from the editor: with "Clear on play" ticked the
    // records go, so the console then shows what the play added.
    void OnPlay();

    // Starts the code editor command with the record's source file appended.
    // On failure adds a record saying so (in memory only) and returns false.
    bool OpenInCodeEditor(const ErrorLog::Record& record);

    // The program's code editor command (the Settings window sets it); on
    // first use the default below.
    static std::vector<std::string>& CodeEditorCommand();
    // The command from HEARTHWICK_CODE_EDITOR, else VISUAL, split at blanks;
    // else the desktop's opener.
    static std::vector<std::string> DefaultCodeEditorCommand();
    // Splits a command line at blanks into its arguments; no quoting rules.
    static std::vector<std::string> SplitCommand(const std::string& text);
    // The command as one line, its arguments joined by blanks.
    static std::string JoinCommand(const std::vector<std::string>& command);
    // The file a record names, as a path of this system.
    static std::string SourceFilePath(const std::string& recordPath);

    ErrorLog* log;
    bool m_clearOnPlay = false;
};
