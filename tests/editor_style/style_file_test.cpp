/*
 * Checks the style file in both directions: the exact text written for a style, and what parsing
 * such text does to one. The text is a run of blocks, each a bracketed name line followed by a
 * value line, with scalars first, colours next and an empty line at the end. Some file names
 * differ from the installed Dear ImGui names, and a few colours have no counterpart there, so they
 * are written from another colour and ignored on reading. Failed reads must leave the style as it
 * was, which the tests show by comparing its text before and after.
 */
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "Editor/StyleFile.h"
#include "tests/support/TempFolder.h"

namespace
{

// A style whose every field and colour differs from the default and from each other.
ImGuiStyle DistinctStyle()
{
    // The scalar values here fit in three decimals, so the text holds them without loss.
    ImGuiStyle s;
    s.Alpha = 0.875f;
    s.WindowPadding = ImVec2(11, 12);
    s.WindowMinSize = ImVec2(40, 41);
    s.FramePadding = ImVec2(2.5f, 3.5f);
    s.FrameRounding = 1.25f;
    s.ItemSpacing = ImVec2(9, 5);
    s.ItemInnerSpacing = ImVec2(6, 7);
    s.TouchExtraPadding = ImVec2(0.5f, 0.75f);
    s.WindowRounding = 6.5f;
    s.ScrollbarRounding = 4.5f;
    s.WindowTitleAlign = ImVec2(0.45f, 0.55f);
    s.ButtonTextAlign = ImVec2(0.25f, 0.75f);
    s.IndentSpacing = 23;
    s.ColumnsMinSpacing = 7;
    s.ScrollbarSize = 17;
    s.GrabMinSize = 9;
    s.GrabRounding = 1.5f;
    s.ChildRounding = 2.75f;
    s.DisplayWindowPadding = ImVec2(21, 22);
    s.DisplaySafeAreaPadding = ImVec2(4, 5);
    // The two flags are opposites, so a mix-up between them would show.
    s.AntiAliasedLines = false;
    s.AntiAliasedFill = true;
    s.CurveTessellationTol = 1.375f;
    // Red alone tells the colours apart, as i / 64 differs for each index. Colour 10, for example,
    // is (0.15625, 0.84375, 0.375, 0.578125). All parts stay within 0 to 1 for up to 65 colours.
    for (int i = 0; i < ImGuiCol_COUNT; ++i)
        s.Colors[i] = ImVec4(i / 64.0f, 1.0f - i / 64.0f, (i % 7) / 8.0f, 0.5f + i / 128.0f);
    return s;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the line ends, so a text that ends in two newlines gives one empty string at
    // the end and not two.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool Near(const ImVec4& a, const ImVec4& b)
{
    // Three decimals round by at most 0.0005, and the limit sits just above that. 1/64 = 0.015625,
    // for example, is written as 0.016 and is off by 0.000375.
    return std::fabs(a.x - b.x) <= 0.0006f && std::fabs(a.y - b.y) <= 0.0006f && std::fabs(a.z - b.z) <= 0.0006f &&
           std::fabs(a.w - b.w) <= 0.0006f;
}

} // namespace

TEST(StyleFile, DefaultStyleWritesTwentyThreeScalarsFortyThreeColoursAndAnEmptyLine)
{
    const ImGuiStyle style;
    const std::string text = EditorStyleText(style);
    const std::vector<std::string> lines = Lines(text);
    // Two lines for each of the 66 blocks and the empty one at the end make 133.
    ASSERT_EQ(lines.size(), 2u * (23 + 43) + 1);
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");

    EXPECT_EQ(lines[0], "[Alpha]");
    EXPECT_EQ(lines[1], "1.000");
    EXPECT_EQ(lines[2], "[WindowPadding]");
    EXPECT_EQ(lines[3], "8.000 8.000");
    EXPECT_EQ(lines[40], "[AntiAliasedLines]");
    EXPECT_EQ(lines[41], "1");
    EXPECT_EQ(lines[44], "[CurveTessellationTol]");
    // The file keeps its own name for this field, which the installed style calls ChildRounding.
    EXPECT_EQ(lines[34], "[ChildWindowRounding]");
    EXPECT_EQ(lines[35], "0.000");

    // The colours in the file's own order, whatever the installed order is.
    const std::vector<std::string> expected = {"Text",
                                               "TextDisabled",
                                               "WindowBg",
                                               "ChildWindowBg",
                                               "PopupBg",
                                               "Border",
                                               "BorderShadow",
                                               "FrameBg",
                                               "FrameBgHovered",
                                               "FrameBgActive",
                                               "TitleBg",
                                               "TitleBgCollapsed",
                                               "TitleBgActive",
                                               "MenuBarBg",
                                               "ScrollbarBg",
                                               "ScrollbarGrab",
                                               "ScrollbarGrabHovered",
                                               "ScrollbarGrabActive",
                                               "ComboBg",
                                               "CheckMark",
                                               "SliderGrab",
                                               "SliderGrabActive",
                                               "Button",
                                               "ButtonHovered",
                                               "ButtonActive",
                                               "Header",
                                               "HeaderHovered",
                                               "HeaderActive",
                                               "Separator",
                                               "SeparatorHovered",
                                               "SeparatorActive",
                                               "ResizeGrip",
                                               "ResizeGripHovered",
                                               "ResizeGripActive",
                                               "CloseButton",
                                               "CloseButtonHovered",
                                               "CloseButtonActive",
                                               "PlotLines",
                                               "PlotLinesHovered",
                                               "PlotHistogram",
                                               "PlotHistogramHovered",
                                               "TextSelectedBg",
                                               "ModalWindowDarkening"};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[46 + 2 * i], "[" + expected[i] + "]") << i;
}

TEST(StyleFile, BlocksHoldTheirOwnFieldsAndColoursGoByName)
{
    const ImGuiStyle style = DistinctStyle();
    const std::string text = EditorStyleText(style);
    // Returns the value line of a block. The brackets and newline are part of the search, so
    // "CloseButton" cannot match "CloseButtonHovered". The 3 skips those same characters:
    // "[Alpha]" at 0 has its value at 0 + 5 + 3 = 8.
    auto block = [&](const std::string& name) {
        const std::size_t at = text.find("[" + name + "]\n");
        EXPECT_NE(at, std::string::npos) << name;
        const std::size_t from = at + name.size() + 3;
        return text.substr(from, text.find('\n', from) - from);
    };
    // The two display paddings have different values, so swapping them would be noticed.
    EXPECT_EQ(block("DisplayWindowPadding"), "21.000 22.000");
    EXPECT_EQ(block("DisplaySafeAreaPadding"), "4.000 5.000");
    EXPECT_EQ(block("ChildWindowRounding"), "2.750");
    EXPECT_EQ(block("AntiAliasedLines"), "0");
    // This name stands for AntiAliasedFill, which is true in the test style.
    EXPECT_EQ(block("AntiAliasedShapes"), "1");

    // Formats a colour with three decimals a channel, so the comparison is on exact text and needs
    // no tolerance.
    auto colour = [](const ImVec4& c) {
        char s[80];
        std::snprintf(s, sizeof s, "%1.3f %1.3f %1.3f %1.3f", c.x, c.y, c.z, c.w);
        return std::string(s);
    };
    // Renamed colours, and the four the installed version draws with others.
    const struct
    {
        const char* file;
        int installed;
    } cases[] = {
        {"ChildWindowBg", ImGuiCol_ChildBg},
        {"ModalWindowDarkening", ImGuiCol_ModalWindowDimBg},
        {"ComboBg", ImGuiCol_PopupBg},
        {"CloseButton", ImGuiCol_Button},
        {"CloseButtonHovered", ImGuiCol_ButtonHovered},
        {"CloseButtonActive", ImGuiCol_ButtonActive},
        {"TitleBgCollapsed", ImGuiCol_TitleBgCollapsed},
        {"TitleBgActive", ImGuiCol_TitleBgActive},
        {"TextSelectedBg", ImGuiCol_TextSelectedBg},
        {"PlotLines", ImGuiCol_PlotLines},
    };
    for (const auto& c : cases)
        EXPECT_EQ(block(c.file), colour(style.Colors[c.installed])) << c.file;
}

TEST(StyleFile, WrittenStyleReadsBackByName)
{
    TempFolder folder("style");
    const std::string path = (folder / "EditorStyle.style").string();
    const ImGuiStyle written = DistinctStyle();
    ASSERT_TRUE(SaveEditorStyle(written, path));

    ImGuiStyle read;
    // Set to a value that no default or written colour would explain, so the last check can tell
    // whether loading touched it.
    read.Colors[ImGuiCol_TabActive] = ImVec4(0.1f, 0.2f, 0.3f, 0.4f);
    ASSERT_TRUE(LoadEditorStyle(read, path));
    // Both sides are rounded in the same way, so the texts match even though the colours
    // themselves may differ by the rounding.
    EXPECT_EQ(EditorStyleText(read), EditorStyleText(written));
    EXPECT_FLOAT_EQ(read.ChildRounding, 2.75f);
    EXPECT_FALSE(read.AntiAliasedLines);
    EXPECT_TRUE(read.AntiAliasedFill);
    for (const StyleFileColour& c : StyleFileColours())
    {
        const int index = ImGuiColourIndex(c.imguiName);
        // Stops here on a name that Dear ImGui does not know, before -1 could be used as an index.
        ASSERT_GE(index, 0) << c.name;
        // A colour written from another one is not read back, so only entries with a colour of
        // their own are compared.
        if (c.ownColour)
        {
            EXPECT_TRUE(Near(read.Colors[index], written.Colors[index])) << c.name;
        }
    }
    // The file has no name for it: it keeps what the style had.
    EXPECT_TRUE(Near(read.Colors[ImGuiCol_TabActive], ImVec4(0.1f, 0.2f, 0.3f, 0.4f)));
}

TEST(StyleFile, ReadingTakesBlocksInAnyOrderAndSkipsNamesWithoutAColour)
{
    ImGuiStyle style;
    // Kept from before the parse, because ComboBg and CloseButton are written from these two and
    // reading must not send them back there.
    const ImVec4 popup = style.Colors[ImGuiCol_PopupBg];
    const ImVec4 button = style.Colors[ImGuiCol_Button];
    // One text covers several cases: names out of order with a scalar last, an unknown name whose
    // three numbers fit no colour, an empty line between blocks, and a block with CR LF line ends.
    ASSERT_TRUE(ParseEditorStyle(style, "[ModalWindowDarkening]\n0.1 0.2 0.3 0.4\n"
                                        "[SomethingNewer]\n1 2 3\n"
                                        "[ComboBg]\n0.9 0.9 0.9 0.9\n"
                                        "[CloseButton]\n0.8 0.8 0.8 0.8\n"
                                        "\n"
                                        "[ChildWindowBg]\r\n0.5 0.25 0.125 1\r\n"
                                        "[Alpha]\n0.5\n"));
    EXPECT_TRUE(Near(style.Colors[ImGuiCol_ModalWindowDimBg], ImVec4(0.1f, 0.2f, 0.3f, 0.4f)));
    EXPECT_TRUE(Near(style.Colors[ImGuiCol_ChildBg], ImVec4(0.5f, 0.25f, 0.125f, 1)));
    EXPECT_TRUE(Near(style.Colors[ImGuiCol_PopupBg], popup));
    EXPECT_TRUE(Near(style.Colors[ImGuiCol_Button], button));
    EXPECT_FLOAT_EQ(style.Alpha, 0.5f);
    EXPECT_EQ(StyleFileColourIndex("ChildWindowBg"), ImGuiCol_ChildBg);
    // Found in the file but without a place in the installed style, hence -1 and not an index.
    EXPECT_EQ(StyleFileColourIndex("ComboBg"), -1);
    EXPECT_EQ(StyleFileColourIndex("ChildBg"), -1); // the installed spelling is not a file name
}

TEST(StyleFile, BadFilesChangeNothing)
{
    // Several rows put a good [Alpha] block before the bad one. Alpha is 0.875 in the test style,
    // so a parser that applied values as it went would leave 0.5 behind and change the text.
    const struct
    {
        const char* what;
        const char* text;
    } cases[] = {
        {"header without its value line", "[Alpha]\n0.5\n[FrameRounding]"},
        {"not a header", "Alpha\n0.5\n"},
        {"letters for a number", "[Alpha]\n0.5\n[FrameRounding]\nround\n"},
        {"a comma decimal", "[FrameRounding]\n2,5\n"},
        {"one value for two", "[WindowPadding]\n1.000\n"},
        {"five values for a colour", "[Text]\n1 1 1 1 1\n"},
        {"three values for a colour", "[Text]\n1 1 1\n"},
        {"a flag that is not 0 or 1", "[AntiAliasedLines]\n2\n"},
        {"not a finite number", "[Alpha]\nnan\n"},
        {"an infinite colour", "[WindowBg]\n0 0 inf 1\n"},
        {"trailing text", "[Alpha]\n0.5x\n"},
        {"empty brackets", "[]\n1\n"},
    };
    for (const auto& c : cases)
    {
        // A fresh style for each row, so damage done by one cannot hide or cause a failure in the
        // next.
        ImGuiStyle style = DistinctStyle();
        const std::string before = EditorStyleText(style);
        EXPECT_FALSE(ParseEditorStyle(style, c.text)) << c.what;
        EXPECT_EQ(EditorStyleText(style), before) << c.what;
    }
}

TEST(StyleFile, MissingFileFolderOrFullDiskIsReportedAndNothingIsMade)
{
    // The test works inside the new folder, so the relative paths below start out with nothing
    // behind them.
    TempFolder folder("style", TempFolder::Enter);
    ImGuiStyle style = DistinctStyle();
    const std::string before = EditorStyleText(style);
    EXPECT_FALSE(LoadEditorStyle(style, "Data/EditorData/EditorStyle.style"));
    EXPECT_EQ(EditorStyleText(style), before);

    // Saving does not make the folder.
    EXPECT_FALSE(SaveEditorStyle(style));
    EXPECT_FALSE(std::filesystem::exists("Data/EditorData"));

    std::filesystem::create_directories("Data/EditorData");
    // The old text shares nothing with the style format, so any of it left over would break the
    // exact comparison.
    WriteFile("Data/EditorData/EditorStyle.style", "old contents that are replaced");
    ASSERT_TRUE(SaveEditorStyle(style));
    EXPECT_EQ(ReadFile("Data/EditorData/EditorStyle.style"), before);

    // A write that fails after the open (a full disk) is a failure too.
    if (std::filesystem::exists("/dev/full"))
    {
        // This Linux device opens like a file but refuses the data. Buffered output may learn of
        // that only when it is flushed, so a successful open, or even a write call, is not proof
        // that the text was saved. Systems without the device skip the check.
        EXPECT_FALSE(SaveEditorStyle(style, "/dev/full"));
    }
}
