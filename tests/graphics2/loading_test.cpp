/*
 * Writes small model and sprite sheet files into a temporary folder, runs the loaders over them
 * and checks what was registered and logged. Models go from ModelManager::ParseAll into the
 * GraphicsSystem map, sheets from LoadSheet into SpriteSheetLibrary. These are singletons that
 * outlive a test, so the tests compare counts with a value taken before, erase the models they
 * added and put the library's folder back.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Assets/ModelManager.h"
#include "Engine/Graphics/Assets/SpriteSheet.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Platform/FileSystem.h"
#include "tests/support/TempFolder.h"

#include "Fixtures.h"

namespace fs = std::filesystem;

namespace
{
// A record counts once even if the text occurs in it twice. The log is searched from its
// beginning, so earlier tests' records count too.
size_t RecordsContaining(const std::string& text)
{
    size_t n = 0;
    for (const auto& r : ErrorLog::Instance().m_records)
        n += r.m_message.find(text) != std::string::npos;
    return n;
}

// Model folders are listed by the same rule as level files: '_' sorts after
// the letters, so of two folders holding one file name the lettered one wins.
TEST(ModelFolders, ListedByTheRuleOfEveryOtherFolder)
{
    TempFolder dir("graphics2", TempFolder::Enter);
    const std::string good = OneBoneModel("");
    WriteFile("Assets/Models/_Old/Shared.lmf", good);
    WriteFile("Assets/Models/alpha/Shared.lmf", good);
    WriteFile("Assets/Models/Beta/Other.lmf", good);
    // "alpha" before "Beta" means that case is ignored. '_' is 95, above 'Z' (90) but below 'a'
    // (97), so it sorts last when names are compared in upper case and would come first in lower
    // case.
    EXPECT_EQ(Platform::FindFileNames("Assets/Models", "*"), (std::vector<std::string>{"alpha", "Beta", "_Old"}));
    GraphicsSystem& gs = GraphicsSystem::Instance();
    testing::internal::CaptureStdout();
    ModelManager::Instance().ParseAll();
    testing::internal::GetCapturedStdout();
    Model* shared = gs.FindModel("Shared.lmf");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->modelPath, "Assets/Models/alpha");
    gs.models.erase("Shared.lmf");
    gs.models.erase("Other.lmf");
}

// Of six files two are registered, A/Cube.lmf and C/Broken.lmf. A folder contributes its first
// model file, so Second.lmf is left out, and E.lmf lies outside a model folder. A file that fails
// to parse still gets its entry, along with one log record, whereas a skipped duplicate leaves no
// record.
TEST(ModelFolders, RegistersFirstFilesSkipsDuplicatesAndLogsOneRecordPerBadFile)
{
    TempFolder dir("graphics2", TempFolder::Enter);
    const std::string good = OneBoneModel("");
    WriteFile("Assets/Models/A/Cube.lmf", good);
    WriteFile("Assets/Models/A/Second.lmf", good);
    WriteFile("Assets/Models/B/Cube.lmf", "Meshes: <1>\n"); // same name, second folder: skipped
    WriteFile("Assets/Models/C/Broken.lmf", good.substr(0, good.size() / 2));
    WriteFile("Assets/Models/D/readme.txt", "no model here");
    WriteFile("Assets/Models/E.lmf", good); // not a folder
    GraphicsSystem& gs = GraphicsSystem::Instance();
    const size_t before = gs.models.size();
    testing::internal::CaptureStdout();
    ModelManager::Instance().ParseAll();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(gs.models.size(), before + 2);
    Model* cube = gs.FindModel("Cube.lmf");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->modelPath, "Assets/Models/A");
    EXPECT_EQ(cube->meshes.size(), 1u) << "the first folder's file was parsed";
    EXPECT_EQ(gs.FindModel("Second.lmf"), nullptr);
    ASSERT_NE(gs.FindModel("Broken.lmf"), nullptr);
    EXPECT_EQ(RecordsContaining("Broken.lmf"), 1u);
    EXPECT_EQ(RecordsContaining("Cube.lmf"), 0u);
    EXPECT_EQ(gs.FindModel("NotLoaded.lmf"), nullptr);
    gs.models.erase("Cube.lmf");
    gs.models.erase("Broken.lmf");
}

constexpr size_t kXmlLayer = size_t(-1); // reported by the XML layer itself

struct SheetCase
{
    const char* name;
    const char* xml;
    std::vector<std::pair<std::string, int>> animations; // name, frames
    size_t records;
};

TEST(SpriteSheetDescriptions, BadSheetsAreRefusedOrReadAsFarAsValid)
{
    // Frames are grouped by the name before '%', and a group ends when another name follows:
    // "Ga%2" after "Gb" is not added, so Ga keeps 2 frames. In MissingRect one frame lacks h and
    // another lacks its name, yet one record is expected and Mb is still read. "%3" has nothing
    // before the '%' and is passed over without a record.
    const SheetCase cases[] = {
        {"Good",
         R"(<Atlas width="128" height="128"><f n="Ga%0" x="32" y="0" w="32" h="64"/><f n="Ga%1" x="0" y="0" w="32" h="64"/><f n="Gb" x="0" y="0" w="1" h="1"/><f n="Ga%2" x="0" y="0" w="1" h="1"/></Atlas>)",
         {{"Ga", 2}, {"Gb", 1}},
         0},
        {"NoSize", R"(<Atlas><f n="Na" x="0" y="0" w="1" h="1"/></Atlas>)", {}, 1},
        {"MissingRect",
         R"(<Atlas width="64" height="64"><f n="Ma" x="0" y="0" w="1"/><f n="Mb" x="0" y="0" w="1" h="1"/><f x="0" y="0" w="1" h="1"/></Atlas>)",
         {{"Mb", 1}},
         1},
        {"NotXml", "<<<< this is not xml", {}, kXmlLayer},
        {"EmptyNames", R"(<Atlas width="64" height="64"><f n="%3" x="0" y="0" w="1" h="1"/></Atlas>)", {}, 0},
    };
    TempFolder dir("graphics2", TempFolder::Enter);
    SpriteSheetLibrary& lib = SpriteSheetLibrary::Instance();
    const std::string oldFolder = lib.folder;
    lib.folder = dir.Path().string();
    for (const SheetCase& c : cases)
    {
        WriteFile(std::string(c.name) + ".xml", c.xml);
        const size_t before = ErrorLog::Instance().m_records.size();
        // The sheet is requested by its texture name, while the file on disk is the .xml of the
        // same base name. No .dds exists here, so reading the description does not depend on the
        // texture.
        lib.LoadSheet(std::string(c.name) + ".dds", 9);
        if (c.records != kXmlLayer)
        {
            EXPECT_EQ(ErrorLog::Instance().m_records.size() - before, c.records) << c.name;
        }
        for (const auto& [anim, frames] : c.animations)
        {
            const SpriteSheetRecord* r = lib.Find(anim);
            ASSERT_NE(r, nullptr) << c.name << " " << anim;
            EXPECT_EQ(r->frameCount, frames) << anim;
            EXPECT_EQ(r->frames.size(), size_t(frames)) << anim;
        }
    }
    const SpriteSheetRecord* ga = lib.Find("Ga");
    ASSERT_NE(ga, nullptr);
    // x and w are both 32 / 128 = 0.25, and h is 64 / 128 = 0.5. The frame's y is 0 but no
    // component is, so the vertical position is not stored as plain y / height.
    EXPECT_EQ(ga->frames[0], Vec4(0.25f, 0.5f, 0.25f, 0.5f));
    EXPECT_EQ(lib.Find("Na"), nullptr);
    EXPECT_EQ(lib.Find("Ma"), nullptr);
    lib.folder = oldFolder;
}
} // namespace
