/*
 * Edits a text copy of the console's source-opening command and writes it back only when the
 * button is pressed.
 */
#include "Editor/SettingsWindow.h"

#include <imgui.h>

#include "Editor/Console.h"
#include "Editor/EditorWidgets.h"

namespace
{
const EditorWindowType<SettingsWindow> settingsWindowType(Editor::SettingsSlot);
} // namespace

SettingsWindow::SettingsWindow(const std::string& title, bool open) : EWindow(title, open)
{}

void SettingsWindow::Draw()
{
    // Loaded once, since reloading each frame would overwrite what is being typed.
    if (!commandTextLoaded)
    {
        commandText = Console::JoinCommand(Console::CodeEditorCommand());
        commandTextLoaded = true;
    }
    widgets->InputText("Code editor command", &commandText);
    if (ImGui::Button("Set developer environment"))
    {
        // An empty line keeps the command in use: the console always has one.
        std::vector<std::string> command = Console::SplitCommand(commandText);
        if (!command.empty())
            Console::CodeEditorCommand() = std::move(command);
        // Shows the command now in use, which also brings the old text back after an empty entry.
        commandText = Console::JoinCommand(Console::CodeEditorCommand());
    }
}
