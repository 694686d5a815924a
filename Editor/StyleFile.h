#pragma once
// The editor's style file: the Dear ImGui style as plain text, one block per
// field ("[Name]" then a line of values), 23 scalar blocks, then 43 colour
// blocks, then an empty line.
//
//     SaveEditorStyle(ImGui::GetStyle());              // ./Data/EditorData/EditorStyle.style
//     LoadEditorStyle(style, "Backup/EditorStyle.style");
//
// What must stay true:
// - The file keeps its own names and order, older than the installed Dear
//   ImGui (ChildWindowBg, ComboBg, CloseButton..., ModalWindowDarkening). Every
//   colour is matched to the installed style by name, never by position.
// - Numbers are written and read with '.' decimals whatever the process
//   locale is.
// - Reading never leaves a half-read style: a bad file changes nothing.
#include <array>
#include <imgui.h>
#include <string>

// Where "Save Style" writes; the folder is not created.
inline constexpr const char* EditorStylePath = "./Data/EditorData/EditorStyle.style";

// One colour of the file. imguiName is the installed Dear ImGui colour it
// stands for. When ownColour is false the installed version has no colour of
// that name: the file gets the colour drawn in its place (combo lists are
// popups, the close cross sits on the button colours), and reading skips it.
struct StyleFileColour
{
    const char* name;
    const char* imguiName;
    bool ownColour;
};

// The file's 43 colours in file order.
const std::array<StyleFileColour, 43>& StyleFileColours();

// Index of the installed Dear ImGui colour of that name (as GetStyleColorName
// spells it), or -1.
int ImGuiColourIndex(const char* imguiName);
// Installed colour index of a colour of the file, by its file name: -1 for
// names the file does not hold and for ComboBg and the CloseButton names.
int StyleFileColourIndex(const std::string& fileName);

// The whole file's text for a style.
std::string EditorStyleText(const ImGuiStyle& style);

// Writes the style to EditorStylePath, or to path, replacing the file. False
// when the file cannot be opened for writing (a missing folder is not made).
bool SaveEditorStyle(const ImGuiStyle& style);
bool SaveEditorStyle(const ImGuiStyle& style, const std::string& path);

// Reads a style file into style. Blocks may come in any order and missing
// ones keep the style's value; unknown names are skipped. False, with style
// untouched, when the file cannot be read or a block is malformed (a header
// without its value line, the wrong number of values, a value that is not a
// finite number, a flag that is not 0 or 1).
bool LoadEditorStyle(ImGuiStyle& style, const std::string& path);
bool ParseEditorStyle(ImGuiStyle& style, const std::string& text);
