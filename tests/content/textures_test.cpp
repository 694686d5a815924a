// The generated interface art, read back through the engine's own loaders.
#include <GL/glew.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Graphics/Assets/DdsFile.h"
#include "Engine/Graphics/Assets/SpriteSheet.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Registration/AssetPaths.h"
#include "tests/support/GLContext.h"
#include "tests/support/TextureInk.h"

namespace fs = std::filesystem;

namespace
{
// Searches subfolders too and matches the extension exactly, so a name ending in ".DDS" is passed
// over. A folder that doesn't exist gives an empty list rather than an exception; the caller's
// check on the total number of files is what notices that.
std::vector<std::string> DdsFilesIn(const std::string& folder)
{
    std::vector<std::string> out;
    if (fs::is_directory(folder))
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file() && e.path().extension() == ".dds")
                out.push_back(e.path().string());
    // Directory iteration has no specified order, so sorting keeps the order of loads and failure
    // messages the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// Every texture name a data file gives in a Value="...dds" attribute.
std::set<std::string> NamesInData(const std::string& file)
{
    // A file that can't be opened leaves the text empty and the result an empty set, with no error
    // raised here. The caller's minimum count turns that into a failure for the food database.
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    std::set<std::string> names;
    // Group 1 is the bare name without its quotes: Value="Shelf_Stew.dds" gives Shelf_Stew.dds.
    // Slashes, spaces and hyphens are outside the character class, so a value with a path in it
    // doesn't match at all.
    const std::regex value("Value=\"([A-Za-z0-9_]+\\.dds)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), value); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

// The folder and name are simply joined, so TexturesFolder has to end with its separator. The file
// must lie directly in that folder: unlike DdsFilesIn, this doesn't look into subfolders.
bool Exists(const std::string& name)
{
    return fs::is_regular_file(TexturesFolder + name);
}
} // namespace

TEST(GeneratedTextures, EveryFileLoadsWithItsWholeMipChainAndNoErrorRecord)
{
    // LoadDDS makes GL textures, which needs a current context, so the test stops here if there is
    // no window.
    ASSERT_TRUE(GLContext::EnsureWindow());
    std::vector<std::string> files;
    for (const std::string& folder :
         {TexturesFolder, SpriteSheetsFolder, LoadingScreenFolder, AssetsFolder + "Skyboxes/"})
    {
        auto found = DdsFilesIn(folder);
        files.insert(files.end(), found.begin(), found.end());
    }
    // With a wrong path or an empty folder the loop below would have nothing to check and would
    // pass. This floor makes that case fail.
    ASSERT_GT(files.size(), 150u);
    // Earlier tests in the same process may have left records, so the final check compares with
    // this count and not with zero.
    const size_t before = ErrorLog::Instance().m_records.size();
    for (const std::string& path : files)
    {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(DdsFile::ReadFile(path, bytes)) << path;
        DdsFile::Info info;
        ASSERT_EQ(DdsFile::Parse(bytes.data(), bytes.size(), info), DdsFile::Error::None) << path;
        // Interface pictures are drawn scaled, so they carry their mips; sheets, sky faces and the
        // loaders' own test files need none.
        if (path.rfind(TexturesFolder, 0) == 0 && fs::path(path).filename().string().rfind("Test", 0) != 0)
        {
            // The sum is 2 only when the last level is 1 x 1. A 256 x 64 picture whose chain
            // stopped at 4 x 1 would give 5 and fail.
            EXPECT_EQ(info.levels.back().width + info.levels.back().height, 2u) << path << " lacks a full mip chain";
        }
        GLuint id = LoadDDS(path);
        EXPECT_NE(id, 0u) << path;
        // GL ignores the name 0, so this is harmless after a failed load. Deleting inside the loop
        // keeps the whole art set from being in memory at once.
        glDeleteTextures(1, &id);
    }
    EXPECT_EQ(ErrorLog::Instance().m_records.size(), before);
}

// Checks existence alone, so it needs no GL context. Names come from three places: the literal
// list, the greyed names derived from it, and the two XML databases.
TEST(GeneratedTextures, EveryNameTheCodeAndDataUseExists)
{
    // Names the game looks up by literal.
    const char* fixed[] = {"MMenu_StartGame.dds",
                           "MMenu_LoadGame.dds",
                           "MMenu_Options.dds",
                           "MMenu_Credits.dds",
                           "MMenu_Exit.dds",
                           "MMenu_Yes.dds",
                           "MMenu_No.dds",
                           "ConP_Yes.dds",
                           "ConP_No.dds",
                           "Options_BGM.dds",
                           "Options_SFX.dds",
                           "Options_FullScreen.dds",
                           "Options_Tick.dds",
                           "RightEQ_Chopper.dds",
                           "RightEQ_Knife.dds",
                           "RightEQ_Pepper.dds",
                           "RightEQ_Salt.dds",
                           "RightEQ_Spatula.dds",
                           "RightEQ_Sugar.dds",
                           "FridgeUIButton.dds",
                           "FridgeUIButton_Selected.dds",
                           "SidePanelButton_DONE.dds",
                           "SidePanelButton_GREY.dds",
                           "RBSR_Button.dds",
                           "RBSR_Button_Grey.dds",
                           "HeartFull.dds",
                           "HeartHalf.dds",
                           "TopLeftUI.dds",
                           "TopLeftUI_3Heart.dds",
                           "TopLeftUI_4Heart.dds",
                           "Stars_Zero.dds",
                           "Stars_One.dds",
                           "Stars_Two.dds",
                           "Stars_Three.dds",
                           "Stars_Four.dds",
                           "Stars_Five.dds",
                           "RBSR_Stars_One.dds",
                           "RBSR_Stars_Two.dds",
                           "RBSR_Stars_Three.dds",
                           "RBSR_Stars_Four.dds",
                           "RBSR_Stars_Five.dds",
                           "Number1.dds",
                           "Number2.dds",
                           "Number3.dds",
                           "ButtonPrompt_RStickSlice.dds",
                           "ButtonPrompt_RStickStir.dds",
                           "ButtonPrompt_RTChop.dds",
                           "ButtonPrompt_RTPickUp.dds",
                           "InvalidExit_FoodNotPrep.dds",
                           "InvalidExit_HandFull.dds",
                           "InvalidExit_InProgress.dds",
                           "InvalidExit_Prepared.dds",
                           "Invalid_NoEnergy.dds",
                           "Objective_Cook1OnionChicken.dds",
                           "MS_LockBox.dds",
                           "RecipeStart.dds",
                           "Unlock_Condiment.dds",
                           "Unlock_Cooking.dds",
                           "Unlock_Heart.dds",
                           "Unlock_Recipe.dds",
                           "RestorationPlan_1.dds",
                           "RestorationPlan_2.dds",
                           "RestorationPlan_3.dds",
                           "RestorationPlan_4.dds",
                           "RestorationPlan_5.dds",
                           "Cutscenes_01.dds",
                           "Cutscenes_02.dds",
                           "Cutscenes_03.dds",
                           "Cutscenes_04.dds",
                           "Cutscenes_Failure.dds",
                           "Cutscenes_Success.dds",
                           "Splash_ControllerSupport.dds",
                           "Dish.dds",
                           "Dish_RIGHT.dds",
                           "AreaName_BBQ.dds",
                           "AreaName_Bed.dds",
                           "AreaName_CarrotPatch.dds",
                           "AreaName_ChoppingArea.dds",
                           "AreaName_CookingArea.dds",
                           "AreaName_Door.dds",
                           "AreaName_EnterHome.dds",
                           "AreaName_Fridge.dds",
                           "AreaName_GingerPatch.dds",
                           "AreaName_OnionPatch.dds",
                           "AreaName_RecipeShelf.dds",
                           "AreaName_SOnionPatch.dds",
                           "AreaName_FishingSpot.dds",
                           "water_dudv.dds",
                           "water_normals.dds"};
    for (const char* name : fixed)
        EXPECT_TRUE(Exists(name)) << name;
    // Greyed twins of the buttons and equipment icons.
    for (const char* name : fixed)
    {
        // Four prefixes have a greyed twin. A name such as SidePanelButton_GREY.dds matches none
        // of them, so it never gets a second suffix.
        const std::string n = name;
        if (n.rfind("MMenu_", 0) == 0 || n.rfind("ConP_", 0) == 0 || n.rfind("Options_", 0) == 0 ||
            n.rfind("RightEQ_", 0) == 0)
        {
            // Dropping the last four characters removes ".dds": MMenu_Exit.dds becomes MMenu_Exit
            // and then MMenu_Exit_GREY.dds.
            EXPECT_TRUE(Exists(n.substr(0, n.size() - 4) + "_GREY.dds")) << n;
        }
    }
    // Data files: recipe icons with the shelf twins the menus derive, and the shop's pictures.
    std::set<std::string> names = NamesInData(DataFolder + "Food/FoodSystemDatabase.xml");
    // Counts distinct names, since a set drops repeats. It must come before the shop's names are
    // merged in, or they could make up for food names that are absent.
    ASSERT_GE(names.size(), 33u);
    for (const std::string& n : NamesInData(DataFolder + "Shop/ShopSystemDatabase.xml"))
        names.insert(n);
    for (const std::string& n : names)
    {
        EXPECT_TRUE(Exists(n)) << n;
        // Shelf icons come in threes: Shelf_Stew.dds also needs Shelf_Stew_GREY.dds and
        // Shelf_Stew_RIGHT.dds. Other names from the data need just themselves.
        if (n.rfind("Shelf_", 0) == 0)
        {
            const std::string stem = n.substr(0, n.size() - 4);
            EXPECT_TRUE(Exists(stem + "_GREY.dds")) << stem;
            EXPECT_TRUE(Exists(stem + "_RIGHT.dds")) << stem;
        }
    }
}

// Works in two passes over the loaded library: first the named sheets have enough frames and a
// texture, then the two phone icons are measured pixel by pixel for shape and legible words.
TEST(GeneratedSpriteSheets, LoadWithNoErrorRecordAndHoldTheAnimationsTheGameShows)
{
    ASSERT_TRUE(GLContext::EnsureWindow());
    SpriteSheetLibrary& lib = SpriteSheetLibrary::Instance();
    // Taken right before LoadAll, so that the comparison after it counts the records LoadAll adds
    // and no earlier ones.
    const size_t before = ErrorLog::Instance().m_records.size();
    lib.LoadAll();
    EXPECT_EQ(ErrorLog::Instance().m_records.size(), before);
    const struct
    {
        const char* name;
        // A lower bound: a sheet may gain frames without breaking the test.
        int minFrames;
    } wanted[] = {{"Velmira_Talking", 2}, {"Dolbin_Talking", 2},    {"Harbourmaster_Talking", 2}, {"MessageAnim", 2},
                  {"ObjNotify", 2},       {"Emote_Happy", 3},       {"Emote_Angry", 3},           {"Emote_Hungry", 3},
                  {"VolumeBar", 10},      {"CustomerComparison", 5}};
    for (const auto& w : wanted)
    {
        const SpriteSheetRecord* r = lib.Find(w.name);
        // ASSERT and not EXPECT, because the next lines read through the pointer.
        ASSERT_NE(r, nullptr) << w.name;
        EXPECT_GE(r->frameCount, w.minFrames) << w.name;
        EXPECT_NE(r->texture, 0u) << w.name;
    }
    // The phone draws its icon square, in its corner and popped up: a frame
    // of another shape would show squeezed. In the corner it is 88 pixels
    // across at 1600 x 900, and each frame's words read there: every line of
    // light ink at least 14 pixels high (the shortest line is about a
    // capital's height), in every frame of the blink.
    for (const char* name : {"MessageAnim", "ObjNotify"})
    {
        const SpriteSheetRecord* r = lib.Find(name);
        ASSERT_TRUE(r && !r->frames.empty()) << name;
        // z and w are the frame's width and height as fractions of the sheet, so multiplying by
        // the sheet's size gives pixels. On a 512 x 256 sheet, z = 0.25 and w = 0.5 both give 128,
        // a square.
        EXPECT_FLOAT_EQ(r->frames[0].z * r->width, r->frames[0].w * r->height) << name;
        int w = 0, h = 0;
        const std::vector<unsigned char> px = TexturePixels(r->texture, w, h);
        for (size_t f = 0; f < r->frames.size(); ++f)
        {
            const Vec4& uv = r->frames[f];
            // int() cuts off the fraction, so 0.5 is added to round to the nearest pixel: a
            // product of 127.9999 becomes 128 and not 127.
            const int x0 = int(uv.x * w + 0.5f), fw = int(uv.z * w + 0.5f), fh = int(uv.w * h + 0.5f);
            // uv.y marks the frame's far edge in row order, so its first row lies one frame height
            // before it. With h = 256, uv.y = 1 and a frame 128 high, the frame starts at row 128.
            const int y0 = int(uv.y * h + 0.5f) - fh;
            const int shortest = ShortestInkLine(px, w, x0, y0, fw, fh);
            ASSERT_GT(shortest, 0) << name << " frame " << f << " has no words";
            // Scales the line from texels to screen pixels for an icon 88 pixels high. In a frame
            // 256 high, 41 texels show as 14.09 pixels and pass, while 40 show as 13.75 and fail.
            EXPECT_GE(shortest * 88.0f / fh, 14.0f) << name << " frame " << f;
        }
    }
}

TEST(GeneratedTextures, AButtonWithWordsShowsTheWordsOverItsFill)
{
    ASSERT_TRUE(GLContext::EnsureWindow());
    for (const char* name : {"MMenu_StartGame.dds", "MMenu_StartGame_GREY.dds", "InvalidExit_HandFull.dds"})
    {
        GLuint id = LoadDDS(TexturesFolder + name);
        ASSERT_NE(id, 0u) << name;
        int w = 0, h = 0;
        const std::vector<unsigned char> px = TexturePixels(id, w, h);
        // The pixels are already in px, so the texture can go before the scan, and a failed check
        // further down leaks nothing.
        glDeleteTextures(1, &id);
        // Across the middle band, count light (lettering) and mid (fill) pixels, and the changes
        // between them: words give many strokes, a blank or flat button none.
        int light = 0, other = 0, edges = 0;
        // A single row at half height is sampled, so the lettering has to cross the picture's
        // middle.
        const int y = h / 2;
        bool wasLight = false;
        // An eighth is left out at both ends to keep borders and corners from counting. For a
        // width of 512 the scan runs from 64 to 447, which is 384 pixels.
        for (int x = w / 8; x < w - w / 8; ++x)
        {
            const unsigned char* p = &px[(size_t(y) * w + x) * 4];
            // Alpha must be high as well, so transparent white doesn't pass for lettering.
            // Whatever fails this test counts as other, transparent pixels included.
            const bool isLight = p[0] > 200 && p[1] > 200 && p[2] > 190 && p[3] > 200;
            (isLight ? light : other)++;
            // The first pixel has no neighbour to compare with. Without the x > w / 8 guard, a
            // light first pixel would count as a change, because wasLight starts false.
            edges += x > w / 8 && isLight != wasLight;
            wasLight = isLight;
        }
        // For a width of 512 the row needs more than 25 light pixels and more than 128 others.
        // Eight changes amount to four strokes crossed, in and out, so a single light block (two
        // changes) fails.
        EXPECT_GT(light, w / 20) << name;
        EXPECT_GT(other, w / 4) << name;
        EXPECT_GE(edges, 8) << name;
    }
}
