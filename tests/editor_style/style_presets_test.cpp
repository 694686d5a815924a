/*
 * Checks the editor's style presets on ImGuiStyle objects held by the tests, with no ImGui context
 * or window. A table test applies the presets to a scrambled style and compares the result with
 * expected fields, while others pin chosen colours, the inverse presets, the colour shift, the
 * blend, and the combo and tooltip strings. Some expected colours are worked out with
 * ShiftStyleColours or BlendStyleColour, so those two have tests of their own with fixed numbers.
 * Colours are compared through Colour, which allows a small tolerance.
 */
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "Editor/StyleFile.h"
#include "Editor/StylePresets.h"

namespace
{

// Alpha counts like the colour channels. A NaN channel makes its comparison false, so it never
// passes as near.
bool Near(const ImVec4& a, const ImVec4& b, float tolerance = 0.001f)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance && std::fabs(a.w - b.w) <= tolerance;
}

::testing::AssertionResult Colour(const ImVec4& actual, const ImVec4& expected)
{
    // Returning an AssertionResult instead of a bool lets a failed EXPECT_TRUE print both colours.
    if (Near(actual, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w
                                         << ") is not (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << ", " << expected.w << ")";
}

float Luminance(const ImVec4& c)
{
    // The usual luma weights add up to 1, so white gives 1 and black 0. Alpha is left out: a
    // window colour at alpha 0.70 counts as if it were opaque.
    return 0.299f * c.x + 0.587f * c.y + 0.114f * c.z;
}

// A style far from every preset, to show that applying one starts again from the default.
ImGuiStyle Scrambled()
{
    ImGuiStyle s;
    s.Alpha = 0.3f;
    s.WindowRounding = 99;
    s.FramePadding = ImVec2(40, 40);
    s.ItemSpacing = ImVec2(30, 30);
    s.WindowTitleAlign = ImVec2(1, 1);
    s.AntiAliasedLines = false;
    // Threshold 1 takes in colours of any saturation and the hue shift is not zero, so brightness
    // is inverted and hues are turned, as in the last case of ShiftAndInversion.
    ShiftStyleColours(s, 1.0f, 0.37f);
    return s;
}

// One row of expectations for a preset. The first two fields tie its number to its name, and the
// rest are compared with the style after the preset is applied.
struct PresetCase
{
    int index;
    const char* name;
    bool darkText; // dark text on a light window, or light text on a dark one
    float windowRounding;
    float frameRounding;
    ImVec2 framePadding;
    float titleAlignX;
};

} // namespace

TEST(StylePresets, EachPresetStartsFromTheDefaultAndSetsItsOwnLook)
{
    const ImGuiStyle d;
    // Where a row takes a value from d, the preset is expected to leave that field at Dear ImGui's
    // default; a literal is the preset's own setting. LightBlueOpaque, for example, changes the
    // frame rounding to 3 but keeps the default window rounding and padding.
    const PresetCase cases[] = {
        {0, "Default", false, d.WindowRounding, d.FrameRounding, d.FramePadding, d.WindowTitleAlign.x},
        {1, "Gray", false, 6, 2, ImVec2(3, 3), d.WindowTitleAlign.x},
        {2, "Light", true, 6, 0, ImVec2(4, 3), d.WindowTitleAlign.x},
        {3, "LightBlue", true, d.WindowRounding, d.FrameRounding, d.FramePadding, d.WindowTitleAlign.x},
        {4, "LightBlueOpaque", true, d.WindowRounding, 3, d.FramePadding, d.WindowTitleAlign.x},
        {5, "DarkOpaque", false, 4, 0, ImVec2(3, 3), d.WindowTitleAlign.x},
        {6, "Soft", true, 5, 4, ImVec2(5, 5), d.WindowTitleAlign.x},
        {7, "KorvashBlack", false, 6, d.FrameRounding, d.FramePadding, 0.45f},
        {8, "KorvashWhite", true, 6, d.FrameRounding, d.FramePadding, 0.45f},
        {9, "Slate", false, 0, 3, d.FramePadding, 0.5f},
        {10, "DefaultInverse", true, d.WindowRounding, d.FrameRounding, d.FramePadding, d.WindowTitleAlign.x},
        {11, "LightBlueInverse", false, d.WindowRounding, d.FrameRounding, d.FramePadding, d.WindowTitleAlign.x},
        {12, "LightBlueOpaqueInverse", false, d.WindowRounding, 3, d.FramePadding, d.WindowTitleAlign.x},
        {13, "DarkOpaqueInverse", true, 4, 0, ImVec2(3, 3), d.WindowTitleAlign.x},
    };
    // A preset added without a row here stops the build, so the table can't fall behind the count.
    static_assert(std::size(cases) == StylePresetCount);
    for (const PresetCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(StylePresetNames()[std::size_t(c.index)], c.name);
        // A fresh scrambled style for each row, so that a field the preset forgets to reset shows
        // up as 99 or 40 and not as a value left by the row before.
        ImGuiStyle s = Scrambled();
        ApplyStylePreset(s, c.index);
        EXPECT_EQ(s.WindowRounding, c.windowRounding);
        EXPECT_EQ(s.FrameRounding, c.frameRounding);
        EXPECT_EQ(s.FramePadding.x, c.framePadding.x);
        EXPECT_EQ(s.FramePadding.y, c.framePadding.y);
        EXPECT_EQ(s.WindowTitleAlign.x, c.titleAlignX);
        // Fields no preset names come back to the default.
        EXPECT_EQ(s.WindowMinSize.x, d.WindowMinSize.x);
        EXPECT_EQ(s.Alpha, 1.0f);
        EXPECT_TRUE(s.AntiAliasedLines);
        const float text = Luminance(s.Colors[ImGuiCol_Text]);
        const float window = Luminance(s.Colors[ImGuiCol_WindowBg]);
        // Strictly less: text and window of equal brightness count as light text on dark, so they
        // would fail the rows that expect dark text.
        EXPECT_EQ(text < window, c.darkText) << "text " << text << " window " << window;
        // The tabs, which the file has no names for, follow the preset's headers.
        if (c.index >= 1 && c.index <= 9)
        {
            EXPECT_TRUE(Colour(s.Colors[ImGuiCol_Tab], s.Colors[ImGuiCol_Header]));
            EXPECT_TRUE(Colour(s.Colors[ImGuiCol_TabActive], s.Colors[ImGuiCol_HeaderActive]));
        }
    }
}

TEST(StylePresets, DefaultIsDearImGuisOwnAndOutOfRangeChangesNothing)
{
    ImGuiStyle s = Scrambled();
    ApplyStylePreset(s, 0);
    // The text form covers the fields and colours the style file names. The loop below compares
    // the colours one by one because the tabs are not in that text.
    EXPECT_EQ(EditorStyleText(s), EditorStyleText(ImGuiStyle()));
    for (int i = 0; i < ImGuiCol_COUNT; ++i)
        EXPECT_TRUE(Colour(s.Colors[i], ImGuiStyle().Colors[i])) << ImGui::GetStyleColorName(i);

    // One below the range, the first number past its end, and one far outside.
    for (int bad : {-1, StylePresetCount, 1000})
    {
        ImGuiStyle t = Scrambled();
        // The style is scrambled first, so a call that reset it to the default before rejecting
        // the number would change this text and be noticed.
        const std::string before = EditorStyleText(t);
        ApplyStylePreset(t, bad);
        EXPECT_EQ(EditorStyleText(t), before) << bad;
    }
}

TEST(StylePresets, NamedColoursOfThePresets)
{
    // The same style goes through four presets in turn. That works because applying one starts
    // again from the default, so nothing of the previous preset is left over.
    ImGuiStyle s;
    ApplyStylePreset(s, 1);
    const ImVec4 grayWindow(0.16f, 0.16f, 0.18f, 0.70f);
    EXPECT_TRUE(Colour(s.Colors[ImGuiCol_WindowBg], grayWindow));
    EXPECT_TRUE(Colour(s.Colors[ImGuiCol_TitleBg], ImVec4(0.372f, 0.382f, 0.866f, 1.0f)));
    // The expected colour is made by BlendStyleColour, so this checks which two colours are
    // blended and in what order: the translucent blue goes over the window's grey. The arithmetic
    // has its own test below.
    EXPECT_TRUE(Colour(s.Colors[ImGuiCol_TitleBgActive], BlendStyleColour(grayWindow, ImVec4(0.5f, 0.5f, 1, 0.55f))));
    EXPECT_EQ(s.CurveTessellationTol, 1.25f);
    EXPECT_EQ(s.IndentSpacing, 22.0f);

    ApplyStylePreset(s, 5);
    EXPECT_TRUE(Colour(s.Colors[ImGuiCol_Text], ImVec4(0.73f, 0.73f, 0.73f, 1.00f)));
    EXPECT_TRUE(Colour(s.Colors[ImGuiCol_TextDisabled], ImVec4(0.73f, 0.73f, 0.73f, 0.39f)));
    EXPECT_TRUE(Colour(s.Colors[ImGuiCol_WindowBg], ImVec4(0.18f, 0.18f, 0.18f, 1.00f)));

    ApplyStylePreset(s, 3);
    EXPECT_TRUE(Colour(s.Colors[ImGuiCol_Text], ImVec4(0, 0, 0, 1)));
    EXPECT_TRUE(Colour(s.Colors[ImGuiCol_WindowBg], ImVec4(0.94f, 0.94f, 0.94f, 0.70f)));
    EXPECT_TRUE(Colour(s.Colors[ImGuiCol_PopupBg], ImVec4(1, 1, 1, 0.94f)));
    EXPECT_EQ(s.Colors[ImGuiCol_ResizeGrip].w, 0.0f);
    // The four accents share one blue and differ in alpha. The colour is compared with alpha
    // forced to 1, and the real alphas are kept for the comparisons after the loop, which look at
    // neighbours in this list.
    float alphas[4] = {};
    const int accents[4] = {ImGuiCol_CheckMark, ImGuiCol_SliderGrab, ImGuiCol_Button, ImGuiCol_Header};
    for (int i = 0; i < 4; ++i)
    {
        const ImVec4 c = s.Colors[accents[i]];
        EXPECT_TRUE(Colour(ImVec4(c.x, c.y, c.z, 1), ImVec4(0.26f, 0.59f, 0.98f, 1))) << i;
        alphas[i] = c.w;
    }
    EXPECT_NE(alphas[0], alphas[1]);
    EXPECT_NE(alphas[1], alphas[2]);
    EXPECT_NE(alphas[2], alphas[3]);

    ApplyStylePreset(s, 4);
    EXPECT_TRUE(Colour(s.Colors[ImGuiCol_WindowBg], ImVec4(0.94f, 0.94f, 0.94f, 1.00f)));
    EXPECT_EQ(s.Colors[ImGuiCol_ResizeGrip].w, 0.5f);
}

TEST(StylePresets, InversePresetsInvertTheirGreysAndKeepTheAccent)
{
    ImGuiStyle opaque, inverse;
    ApplyStylePreset(opaque, 4);
    ApplyStylePreset(inverse, 12);
    // Preset 4 has a window grey of 0.94, which inverts to 1 - 0.94 = 0.06, and its black text
    // turns white. The check mark's blue is saturated, about 0.73, and so stays as it was.
    EXPECT_TRUE(Colour(inverse.Colors[ImGuiCol_WindowBg], ImVec4(0.06f, 0.06f, 0.06f, 1.00f)));
    EXPECT_TRUE(Colour(inverse.Colors[ImGuiCol_Text], ImVec4(1, 1, 1, 1)));
    EXPECT_TRUE(Colour(inverse.Colors[ImGuiCol_CheckMark], opaque.Colors[ImGuiCol_CheckMark]));
    EXPECT_TRUE(Colour(inverse.Colors[ImGuiCol_ButtonHovered], opaque.Colors[ImGuiCol_ButtonHovered]));
    // The inversion concerns colours; the frame rounding of 3 carries over from preset 4.
    EXPECT_EQ(inverse.FrameRounding, 3.0f);

    // Presets 10 and 13 set their popup colour after the inversion, 11 inverts it.
    ImGuiStyle s;
    ApplyStylePreset(s, 10);
    EXPECT_TRUE(Colour(s.Colors[ImGuiCol_PopupBg], ImVec4(0.79f, 0.76f, 0.725f, 0.875f)));
    ImGuiStyle defaults;
    // Threshold 0.1 with no hue shift inverts greys and near-greys and leaves stronger colours
    // alone. Preset 10's text must match Dear ImGui's default text treated in this way.
    ShiftStyleColours(defaults, 0.1f, 0.0f);
    EXPECT_TRUE(Colour(s.Colors[ImGuiCol_Text], defaults.Colors[ImGuiCol_Text]));
    ApplyStylePreset(s, 13);
    EXPECT_TRUE(Colour(s.Colors[ImGuiCol_PopupBg], ImVec4(0.99f, 0.96f, 1.00f, 1.00f)));
    // Preset 5 has text at 0.73, and 1 - 0.73 = 0.27. Alpha is not inverted.
    EXPECT_TRUE(Colour(s.Colors[ImGuiCol_Text], ImVec4(0.27f, 0.27f, 0.27f, 1.00f)));
    ApplyStylePreset(s, 11);
    EXPECT_TRUE(Colour(s.Colors[ImGuiCol_PopupBg], ImVec4(0, 0, 0, 0.94f)));
}

TEST(StylePresets, ShiftAndInversion)
{
    const struct
    {
        const char* what;
        ImVec4 in;
        // Colours whose saturation is at or below this are inverted in brightness, keeping their
        // saturation. For {0.8, 0.76, 0.76} it is 0.04 / 0.8 = 0.05, under 0.2, so the value 0.8
        // becomes 0.2 and the weaker channels 0.2 * 0.95 = 0.19.
        float threshold;
        // A fraction of a full turn, wrapping at both ends: red is at 0, so a shift of -0.25 lands
        // on 0.75, a violet. With threshold 1 the colours stay untouched if this is zero, but at
        // 0.5 the red {0.8, 0.4, 0.4} is inverted and becomes the cyan {0.1, 0.2, 0.2}.
        float hue;
        ImVec4 out;
    } cases[] = {
        {"red a quarter round", {1, 0, 0, 0.5f}, 0.0f, 0.25f, {0.5f, 1, 0, 0.5f}},
        {"red back a quarter wraps", {1, 0, 0, 1}, 0.0f, -0.25f, {0.5f, 0, 1, 1}},
        {"black inverts", {0, 0, 0, 0.3f}, 0.0f, 0.0f, {1, 1, 1, 0.3f}},
        {"white inverts", {1, 1, 1, 1}, 0.0f, 0.0f, {0, 0, 0, 1}},
        {"grey inverts", {0.25f, 0.25f, 0.25f, 1}, 0.0f, 0.0f, {0.75f, 0.75f, 0.75f, 1}},
        {"red stays red", {1, 0, 0, 1}, 0.0f, 0.0f, {1, 0, 0, 1}},
        {"weak colour under the threshold inverts", {0.8f, 0.76f, 0.76f, 1}, 0.2f, 0.0f, {0.2f, 0.19f, 0.19f, 1}},
        {"strong colour over the threshold stays", {0.8f, 0.4f, 0.4f, 1}, 0.2f, 0.0f, {0.8f, 0.4f, 0.4f, 1}},
        {"nothing at threshold 1 without a shift", {0.2f, 0.4f, 0.9f, 0.7f}, 1.0f, 0.0f, {0.2f, 0.4f, 0.9f, 0.7f}},
        {"threshold 1 with a half shift inverts and turns", {0.8f, 0.4f, 0.4f, 1}, 1.0f, 0.5f, {0.1f, 0.2f, 0.2f, 1}},
    };
    for (const auto& c : cases)
    {
        ImGuiStyle s;
        for (ImVec4& colour : s.Colors)
            colour = c.in;
        ShiftStyleColours(s, c.threshold, c.hue);
        // Every colour of the installed style, tabs and tables too.
        for (int i = 0; i < ImGuiCol_COUNT; ++i)
            EXPECT_TRUE(Colour(s.Colors[i], c.out)) << c.what << ": " << ImGui::GetStyleColorName(i);
    }
}

TEST(StylePresets, BlendLaysTheSecondColourOverTheFirst)
{
    EXPECT_TRUE(Colour(BlendStyleColour({0.2f, 0.4f, 0.6f, 1}, {0.1f, 0.1f, 0.1f, 0}), {0, 0, 0, 1}));
    // The joint alpha is 0.5 + 0.5 * (1 - 0.5) = 0.75. Red keeps 0.25 / 0.75, a third, and blue,
    // lying on top, gets 0.5 / 0.75, two thirds.
    const ImVec4 half = BlendStyleColour({1, 0, 0, 0.5f}, {0, 0, 1, 0.5f});
    EXPECT_TRUE(Colour(half, {0.5f / 0.75f * 0.5f, 0, 1.0f / 0.75f * 0.5f, 0.75f}));
}

TEST(StylePresets, ComboItemsAndTooltips)
{
    const char* items = StylePresetComboItems();
    int count = 0;
    // The items stand one after another, each ended by a zero byte, and an empty item ends the
    // list, as ImGui::Combo expects. Stepping by the length plus one lands on the next name or on
    // that end.
    for (const char* p = items; *p; p += std::strlen(p) + 1)
        EXPECT_STREQ(p, StylePresetNames()[std::size_t(count++)]);
    EXPECT_EQ(count, StylePresetCount);

    EXPECT_STREQ(StylePresetTooltip(0), "\"Default\"\nThis is the default\nImGui theme");
    EXPECT_STREQ(StylePresetTooltip(1), "\"Gray\"\nThis is the default\ntheme of this demo");
    EXPECT_STREQ(StylePresetTooltip(5), "\"DarkOpaque\"\nA dark-grayscale style with\nno transparency (by default)");
    // rfind with position 0 can match at the very start and nowhere else, so a result of 0 means
    // the tooltip begins with the quoted preset name and a line break.
    for (int i : {3, 4, 6, 9})
        EXPECT_EQ(std::string(StylePresetTooltip(i))
                      .rfind("\"" + std::string(StylePresetNames()[std::size_t(i)]) + "\"\n", 0),
                  0u)
            << i;
    for (int i : {7, 8})
        EXPECT_NE(StylePresetTooltip(i), nullptr);
    // Presets without a tooltip and numbers outside the range both give null, so a caller has to
    // check before showing the text.
    for (int i : {2, 10, 11, 12, 13, -1, 14})
        EXPECT_EQ(StylePresetTooltip(i), nullptr) << i;
}
