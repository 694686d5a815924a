/*
 * Converts an ImGuiStyle to and from text made of blocks, each a bracketed name line followed by
 * one value line. Writing and parsing walk the same two tables, kScalars and StyleFileColours, so
 * a name changed there changes in both directions. Saving builds the whole text in memory and then
 * writes it; loading reads the whole file and passes it to ParseEditorStyle, which changes the
 * caller's style only when every block has been accepted.
 */
#include "Editor/StyleFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace
{

// The scalar blocks in file order. Two of the file's names are older than the
// installed fields: ChildWindowRounding is ChildRounding, AntiAliasedShapes is
// AntiAliasedFill.
struct ScalarBlock
{
    const char* name;
    // Exactly one of the three member pointers is set, and it decides whether the value line holds
    // one number, two numbers or a 0/1 flag.
    float ImGuiStyle::*one;
    ImVec2 ImGuiStyle::*two;
    bool ImGuiStyle::*flag;
};

// One, Two and Flag leave the other pointers null. Writer and parser test one, then two, and take
// anything else for a flag, so a row with none set would dereference a null member pointer.
constexpr ScalarBlock One(const char* name, float ImGuiStyle::*field)
{
    return {name, field, nullptr, nullptr};
}
constexpr ScalarBlock Two(const char* name, ImVec2 ImGuiStyle::*field)
{
    return {name, nullptr, field, nullptr};
}
constexpr ScalarBlock Flag(const char* name, bool ImGuiStyle::*field)
{
    return {name, nullptr, nullptr, field};
}

// The row order is the order written. Parsing looks blocks up by name and accepts them in any
// order.
constexpr ScalarBlock kScalars[] = {
    One("Alpha", &ImGuiStyle::Alpha),
    Two("WindowPadding", &ImGuiStyle::WindowPadding),
    Two("WindowMinSize", &ImGuiStyle::WindowMinSize),
    Two("FramePadding", &ImGuiStyle::FramePadding),
    One("FrameRounding", &ImGuiStyle::FrameRounding),
    Two("ItemSpacing", &ImGuiStyle::ItemSpacing),
    Two("ItemInnerSpacing", &ImGuiStyle::ItemInnerSpacing),
    Two("TouchExtraPadding", &ImGuiStyle::TouchExtraPadding),
    One("WindowRounding", &ImGuiStyle::WindowRounding),
    One("ScrollbarRounding", &ImGuiStyle::ScrollbarRounding),
    Two("WindowTitleAlign", &ImGuiStyle::WindowTitleAlign),
    Two("ButtonTextAlign", &ImGuiStyle::ButtonTextAlign),
    One("IndentSpacing", &ImGuiStyle::IndentSpacing),
    One("ColumnsMinSpacing", &ImGuiStyle::ColumnsMinSpacing),
    One("ScrollbarSize", &ImGuiStyle::ScrollbarSize),
    One("GrabMinSize", &ImGuiStyle::GrabMinSize),
    One("GrabRounding", &ImGuiStyle::GrabRounding),
    One("ChildWindowRounding", &ImGuiStyle::ChildRounding),
    Two("DisplayWindowPadding", &ImGuiStyle::DisplayWindowPadding),
    Two("DisplaySafeAreaPadding", &ImGuiStyle::DisplaySafeAreaPadding),
    Flag("AntiAliasedLines", &ImGuiStyle::AntiAliasedLines),
    Flag("AntiAliasedShapes", &ImGuiStyle::AntiAliasedFill),
    One("CurveTessellationTol", &ImGuiStyle::CurveTessellationTol),
};
// Adding or removing a row stops the build until this count is changed as well.
static_assert(std::size(kScalars) == 23);

// "%1.3f" without the locale: to_chars always writes '.'.
void AppendNumber(std::string& out, float value)
{
    // Large enough for any finite float: 39 digits, a sign, the point and three decimals come to
    // 44 characters.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    // Three decimals are all that is kept, so 0.12345 is saved as 0.123 and loads back as that. If
    // the conversion fails, nothing is appended.
    out.append(buffer, ec == std::errc() ? end : buffer);
}

void AppendNumbers(std::string& out, std::initializer_list<float> values)
{
    bool first = true;
    for (float v : values)
    {
        if (!first)
            out += ' ';
        AppendNumber(out, v);
        first = false;
    }
    out += '\n';
}

// The numbers of one value line, separated by blanks; false on anything else.
bool ParseNumbers(std::string_view line, float* values, int count)
{
    int read = 0;
    std::size_t i = 0;
    while (true)
    {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        // Trailing blanks end up here too, so they are accepted.
        if (i == line.size())
            break;
        // One number too many is refused before it could be written past the end of values.
        if (read == count)
            return false;
        float v = 0.0f;
        auto [end, ec] = std::from_chars(line.data() + i, line.data() + line.size(), v);
        // from_chars also reads "inf" and "nan", which must not get into a style.
        if (ec != std::errc() || !std::isfinite(v))
            return false;
        values[read++] = v;
        i = std::size_t(end - line.data());
        // A number has to end at a blank or at the end of the line: "1.5x" parses as 1.5 and is
        // then refused for the x.
        if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            return false;
    }
    // Too few numbers fail as well, an empty line included. The values read so far have already
    // been stored, so callers must ignore the array on false.
    return read == count;
}

bool ParseFlag(std::string_view line, bool& flag)
{
    // Only trailing blanks are dropped, so " 1" with a leading blank is refused. On failure flag
    // keeps its value.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line == "0" || line == "1")
    {
        flag = line == "1";
        return true;
    }
    return false;
}

} // namespace

const std::array<StyleFileColour, 43>& StyleFileColours()
{
    // Each row holds the name in the file, ImGui's name, and whether the entry owns that colour.
    // Rows marked false borrow another entry's colour: ComboBg is written with the PopupBg value
    // but not applied on load, where it would overwrite the PopupBg block read before it.
    static const std::array<StyleFileColour, 43> colours = {{
        {"Text", "Text", true},
        {"TextDisabled", "TextDisabled", true},
        {"WindowBg", "WindowBg", true},
        {"ChildWindowBg", "ChildBg", true},
        {"PopupBg", "PopupBg", true},
        {"Border", "Border", true},
        {"BorderShadow", "BorderShadow", true},
        {"FrameBg", "FrameBg", true},
        {"FrameBgHovered", "FrameBgHovered", true},
        {"FrameBgActive", "FrameBgActive", true},
        {"TitleBg", "TitleBg", true},
        {"TitleBgCollapsed", "TitleBgCollapsed", true},
        {"TitleBgActive", "TitleBgActive", true},
        {"MenuBarBg", "MenuBarBg", true},
        {"ScrollbarBg", "ScrollbarBg", true},
        {"ScrollbarGrab", "ScrollbarGrab", true},
        {"ScrollbarGrabHovered", "ScrollbarGrabHovered", true},
        {"ScrollbarGrabActive", "ScrollbarGrabActive", true},
        {"ComboBg", "PopupBg", false},
        {"CheckMark", "CheckMark", true},
        {"SliderGrab", "SliderGrab", true},
        {"SliderGrabActive", "SliderGrabActive", true},
        {"Button", "Button", true},
        {"ButtonHovered", "ButtonHovered", true},
        {"ButtonActive", "ButtonActive", true},
        {"Header", "Header", true},
        {"HeaderHovered", "HeaderHovered", true},
        {"HeaderActive", "HeaderActive", true},
        {"Separator", "Separator", true},
        {"SeparatorHovered", "SeparatorHovered", true},
        {"SeparatorActive", "SeparatorActive", true},
        {"ResizeGrip", "ResizeGrip", true},
        {"ResizeGripHovered", "ResizeGripHovered", true},
        {"ResizeGripActive", "ResizeGripActive", true},
        {"CloseButton", "Button", false},
        {"CloseButtonHovered", "ButtonHovered", false},
        {"CloseButtonActive", "ButtonActive", false},
        {"PlotLines", "PlotLines", true},
        {"PlotLinesHovered", "PlotLinesHovered", true},
        {"PlotHistogram", "PlotHistogram", true},
        {"PlotHistogramHovered", "PlotHistogramHovered", true},
        {"TextSelectedBg", "TextSelectedBg", true},
        {"ModalWindowDarkening", "ModalWindowDimBg", true},
    }};
    return colours;
}

// Looks the colour up by ImGui's own name at run time, so the tables do not depend on the order of
// the ImGuiCol_ values. Gives -1 when the installed ImGui has no such colour.
int ImGuiColourIndex(const char* imguiName)
{
    for (int i = 0; i < ImGuiCol_COUNT; ++i)
    {
        if (std::strcmp(ImGui::GetStyleColorName(i), imguiName) == 0)
            return i;
    }
    return -1;
}

int StyleFileColourIndex(const std::string& fileName)
{
    for (const StyleFileColour& c : StyleFileColours())
    {
        // Borrowed entries give -1 just as unknown names do, so a caller cannot tell the two
        // apart.
        if (fileName == c.name)
            return c.ownColour ? ImGuiColourIndex(c.imguiName) : -1;
    }
    return -1;
}

std::string EditorStyleText(const ImGuiStyle& style)
{
    std::string out;
    for (const ScalarBlock& b : kScalars)
    {
        out += '[';
        out += b.name;
        out += "]\n";
        if (b.one)
            AppendNumbers(out, {style.*b.one});
        else if (b.two)
            AppendNumbers(out, {(style.*b.two).x, (style.*b.two).y});
        else
            out += (style.*b.flag) ? "1\n" : "0\n";
    }
    for (const StyleFileColour& c : StyleFileColours())
    {
        const int index = ImGuiColourIndex(c.imguiName);
        // A colour ImGui does not know is written as four zeros, which keeps its block in the
        // file.
        const ImVec4 v = index >= 0 ? style.Colors[index] : ImVec4(0, 0, 0, 0);
        out += '[';
        out += c.name;
        out += "]\n";
        AppendNumbers(out, {v.x, v.y, v.z, v.w});
    }
    // The parser skips this closing empty line, as it does any empty line where a header could
    // stand.
    out += '\n';
    return out;
}

bool SaveEditorStyle(const ImGuiStyle& style)
{
    return SaveEditorStyle(style, EditorStylePath);
}

bool SaveEditorStyle(const ImGuiStyle& style, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    const std::string text = EditorStyleText(style);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // A full disk shows up at close as often as at write.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

bool LoadEditorStyle(ImGuiStyle& style, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    // An empty file gives empty text, which parses successfully and leaves the style as it was.
    text << in.rdbuf();
    return ParseEditorStyle(style, text.str());
}

bool ParseEditorStyle(ImGuiStyle& style, const std::string& text)
{
    std::vector<std::string_view> lines;
    std::string_view rest(text);
    while (!rest.empty())
    {
        const std::size_t end = rest.find('\n');
        // Without a final newline, end is npos and substr takes all that is left, so the last line
        // still counts.
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }

    // Work goes on in a copy: blocks absent from the text keep their current values, and a refused
    // text leaves the caller's style untouched. If a name occurs twice, the later block wins.
    ImGuiStyle read = style;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const std::string_view header = lines[i];
        if (header.empty())
            continue;
        // Three characters is the shortest header with a name in it, so "[]" is refused, as is a
        // header on the last line with no value line after it.
        if (header.size() < 3 || header.front() != '[' || header.back() != ']' || i + 1 >= lines.size())
            return false;
        const std::string name(header.substr(1, header.size() - 2));
        // Moving i on here uses up the value line, so it is never taken for a header; for a known
        // name an empty one is an error.
        const std::string_view values = lines[++i];

        bool known = false;
        for (const ScalarBlock& b : kScalars)
        {
            if (name != b.name)
                continue;
            known = true;
            float v[2] = {};
            if (b.one)
            {
                if (!ParseNumbers(values, v, 1))
                    return false;
                read.*b.one = v[0];
            }
            else if (b.two)
            {
                if (!ParseNumbers(values, v, 2))
                    return false;
                read.*b.two = ImVec2(v[0], v[1]);
            }
            else if (!ParseFlag(values, read.*b.flag))
                return false;
        }
        if (known)
            continue;
        for (const StyleFileColour& c : StyleFileColours())
        {
            if (name != c.name)
                continue;
            known = true;
            float v[4] = {};
            if (!ParseNumbers(values, v, 4))
                return false;
            // The numbers of a borrowed entry still have to be valid, but they are then dropped.
            const int index = c.ownColour ? ImGuiColourIndex(c.imguiName) : -1;
            if (index >= 0)
                read.Colors[index] = ImVec4(v[0], v[1], v[2], v[3]);
        }
        // Unknown blocks (a newer file) are passed over with their value line.
    }
    style = read;
    return true;
}
