/*
 * Draws the error log as selectable lines and opens a record's source file in an external code
 * editor on a double click. The command comes from one shared argument list, filled from the
 * environment on first use; the record's path is turned into a path of this system and appended as
 * the last argument. A launch that fails writes a new record into the same log that is being
 * drawn.
 */
#include "Editor/Console.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <imgui.h>
#include <sstream>

#include "Engine/Platform/FileSystem.h"

namespace
{
const EditorWindowType<Console> consoleType(Editor::ConsoleSlot);
} // namespace

Console::Console(const std::string& title, bool open) : EWindow(title, open), log(&ErrorLog::Instance())
{}

std::vector<std::string>& Console::CodeEditorCommand()
{
    static std::vector<std::string> command = DefaultCodeEditorCommand();
    return command;
}

std::vector<std::string> Console::SplitCommand(const std::string& text)
{
    std::vector<std::string> arguments;
    std::istringstream in(text);
    // Extraction skips runs of white space, so "gedit   --new-window" gives two arguments and a
    // blank text gives an empty list.
    for (std::string word; in >> word;)
        arguments.push_back(word);
    return arguments;
}

std::string Console::JoinCommand(const std::vector<std::string>& command)
{
    std::string line;
    for (const std::string& argument : command)
    {
        // An argument that holds a blank is not quoted, so SplitCommand would cut it in two when
        // reading the line back.
        if (!line.empty())
            line.push_back(' ');
        line += argument;
    }
    return line;
}

std::vector<std::string> Console::DefaultCodeEditorCommand()
{
    for (const char* variable : {"HEARTHWICK_CODE_EDITOR", "VISUAL"})
        if (const char* value = std::getenv(variable))
        {
            std::vector<std::string> command = SplitCommand(value);
            // A variable that is set but blank gives no words and falls through to the next one.
            if (!command.empty())
                return command;
        }
    return {"xdg-open"};
}

std::string Console::SourceFilePath(const std::string& recordPath)
{
    // Records name their files relative to the game's folder, with backslashes.
    std::string path = recordPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // With the working directory /game/bin, "..\src\a.cpp" becomes /game/src/a.cpp; the dots are
    // resolved as text, without looking at the disk.
    return error ? path : absolute.lexically_normal().string();
}

void Console::OnPlay()
{
    if (m_clearOnPlay)
        log->m_records.clear();
}

bool Console::OpenInCodeEditor(const ErrorLog::Record& record)
{
    const std::vector<std::string>& command = CodeEditorCommand();
    std::vector<std::string> arguments = command;
    arguments.push_back(SourceFilePath(record.m_sourcePath));
    const int error = Platform::SpawnProcess(arguments);
    if (error == 0)
        return true;
    // Added after this frame's pass over the records, so drawn from the next.
    const std::string tried = command.empty() ? std::string() : command.front();
    log->m_records.emplace_back(error == ENOENT ? "\"" + tried + "\" does not exist" : "Unspecified error",
                                std::string(), 0);
    log->m_newEntries = true;
    return false;
}

void Console::Draw()
{
    Platform::ReapProcesses();
    if (ImGui::Button("Clear"))
        log->m_records.clear();
    ImGui::SameLine();
    ImGui::Checkbox("Clear on play", &m_clearOnPlay);
    ImGui::BeginChild("ConsoleText", ImGui::GetContentRegionAvail(), true, 0);
    // A failed launch appends a record: walk only the records of this frame,
    // by index, as appending may move them.
    const std::size_t count = log->m_records.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        ImGui::PushID(static_cast<int>(i));
        // Messages are data: drawn as they are, never parsed for ids ("##").
        const float x = ImGui::GetCursorPosX();
        if (ImGui::Selectable("##record", log->m_records[i].m_selected, ImGuiSelectableFlags_AllowItemOverlap))
            log->m_records[i].m_selected = !log->m_records[i].m_selected;
        const bool open = ImGui::IsMouseDoubleClicked(0) && ImGui::IsItemHovered(ImGuiHoveredFlags_RectOnly) &&
                          log->m_records[i].m_line != 0;
        ImGui::SameLine(x);
        ImGui::TextUnformatted(log->m_records[i].GetText().c_str());
        ImGui::PopID();
        if (open)
        {
            // A copy, because a failed launch appends to m_records and may move the record a
            // reference would point at.
            const ErrorLog::Record record = log->m_records[i];
            OpenInCodeEditor(record);
        }
    }
    if (log->m_newEntries)
    {
        // Cleared once used, so the view jumps for new records and otherwise stays where the user
        // scrolled.
        log->m_newEntries = false;
        ImGui::SetScrollHereY(0.5f);
    }
    ImGui::EndChild();
}
