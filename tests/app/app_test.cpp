/*
 * Runs the application's configuration reading, level list, level switching, pausing, quitting and
 * frame timing on small XML files in a temporary folder. Most tests write a level, build it with
 * BuildLevel, make it current or pending, and then call PerformLevelChange or RunFrame themselves
 * to decide when the switch happens. Application, ErrorLog, TagRegistry and the registries are
 * singletons shared by all tests in the process. The fixture therefore puts the application back
 * afterwards, and tests compare log, entity and registry counts with a value taken before they
 * act.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

#include "Engine/Core/Application.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/Events.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/ProfilerData.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Platform/Messages.h"
#include "Game/GameController.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace
{
// Counts the records from index `from` onwards whose message contains the text. The log is not
// emptied between tests, so callers pass the size it had before the action they check.
int LogCount(std::size_t from, const std::string& text)
{
    int n = 0;
    const auto& records = ErrorLog::Instance().m_records;
    for (std::size_t i = from; i < records.size(); ++i)
        n += records[i].m_message.find(text) != std::string::npos;
    return n;
}

// Holds two entities, of which just the first carries the PauseMenu tag. The pool counts and the
// pause and tag tests rely on both facts.
const char* const SceneWithPauseMenu = R"(<Scene Name="Main">
	<Entity EntityID="1" Name="Menu"><Tags><Tag Value="PauseMenu" /></Tags><ComponentList><Transform /></ComponentList></Entity>
	<Entity EntityID="2" Name="Rock"><Tags /><ComponentList><Transform /></ComponentList></Entity>
</Scene>)";
} // namespace

// Each test runs in its own temporary working directory.
class AppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder has to be entered first, because the paths written and loaded below are
        // relative to the working directory.
        dir = std::make_unique<TempFolder>("app", TempFolder::Enter);
        logStart = ErrorLog::Instance().m_records.size();
        Factory::Instance().RegisterComponents();
        WriteFile("Data/EntityTags/Tags.xml", "<Tags><Tag Value=\"PauseMenu\" /></Tags>");
        // Reloads the shared table from the file just written, so GetTagIndex("PauseMenu") does
        // not depend on the test that ran before.
        TagRegistry::Instance().Load();
    }
    void TearDown() override
    {
        Application& app = Application::Instance();
        // Whichever levels a test leaves in these two pointers are destroyed here. A test that
        // destroys one itself must replace or null the pointer, or it would be destroyed twice.
        if (app.m_currentLevel)
            app.m_currentLevel->Destroy();
        if (app.m_pendingLevel)
            app.m_pendingLevel->Destroy();
        app.m_currentLevel = app.m_pendingLevel = nullptr;
        app.m_changeLevel = false;
        app.m_levelNames.clear();
        // The clock is shared too: a pause left on would carry over into the next test.
        FrameClock::Instance().m_paused = false;
        dir.reset();
    }

    // Writes a level with the single scene Main. The scene's file name joins level and scene, so
    // "First" gives Data/Scenes/First_Main.xml.
    void WriteLevel(const std::string& name, const std::string& scene)
    {
        WriteFile("Data/Levels/" + name + ".xml", "<Level><Main /></Level>");
        WriteFile("Data/Scenes/" + name + "_Main.xml", scene);
    }

    std::unique_ptr<TempFolder> dir;
    // Size of the log when the test began, used as the starting index for LogCount.
    std::size_t logStart = 0;
};

// One configuration text with the values ReadConfig must return for it. Zero sizes and an empty
// start level stand for settings the file did not give.
struct ConfigCase
{
    const char* name;
    const char* text; // null: no file
    int width, height;
    bool fullscreen;
    const char* startLevel;
    const char* logged; // record expected, or null for none
};

TEST_F(AppTest, ConfigurationFileCases)
{
    // Sizes end up within 64 to 16384: "wide" and -2147483648 give 64, while 99999999999, too big
    // for 32 bits, gives 16384. The malformed text breaks off after a complete width, and that 800
    // is kept.
    const ConfigCase cases[] = {
        {"valid",
         "<Config><Windows><Window_Width Value=\"1600\"/><Window_Height Value=\"900\"/>"
         "<Fullscreen Value=\"0\"/></Windows><Game StartLevel=\"Farm\"/></Config>",
         1600, 900, false, "Farm", nullptr},
        {"missing", nullptr, 0, 0, false, "", "not found"},
        {"no game element", "<Config><Windows><Fullscreen Value=\"yes\"/></Windows></Config>", 0, 0, true, "", nullptr},
        {"wrong types",
         "<Config><Windows><Window_Width Value=\"wide\"/><Window_Height Value=\"99999999999\"/>"
         "</Windows></Config>",
         64, 16384, false, "", "outside"},
        {"sizes that overflow window arithmetic",
         "<Config><Windows><Window_Width Value=\"-2147483648\"/><Window_Height Value=\"2147483647\"/>"
         "</Windows></Config>",
         64, 16384, false, "", "outside"},
        {"smallest and largest sane sizes",
         "<Config><Windows><Window_Width Value=\"64\"/><Window_Height Value=\"16384\"/>"
         "</Windows></Config>",
         64, 16384, false, "", nullptr},
        {"empty value keeps default", "<Config><Windows><Window_Width Value=\"\"/></Windows></Config>", 0, 0, false, "",
         nullptr},
        {"malformed", "<Config><Windows><Window_Width Value=\"800\"/><Window_Hei", 800, 0, false, "", "Config.xml"},
    };
    for (const ConfigCase& c : cases)
    {
        // Removes the file of the case before, which the "missing" case would otherwise read.
        fs::remove_all("Config");
        if (c.text)
            WriteFile("Config/Config.xml", c.text);
        const std::size_t before = ErrorLog::Instance().m_records.size();
        const Application::Config config = Application::ReadConfig();
        EXPECT_EQ(config.width, c.width) << c.name;
        EXPECT_EQ(config.height, c.height) << c.name;
        EXPECT_EQ(config.fullscreen, c.fullscreen) << c.name;
        EXPECT_EQ(config.startLevel, c.startLevel) << c.name;
        // One record is expected even when width and height are both out of range, so a bad file
        // is reported once and not once per value.
        EXPECT_EQ(LogCount(before, "Config.xml"), c.logged ? 1 : 0) << c.name;
        if (c.logged)
            EXPECT_EQ(LogCount(before, c.logged), 1) << c.name;
        if (c.text)
        {
            std::ifstream in("Config/Config.xml");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text) << c.name << ": never written";
        }
    }
}

TEST_F(AppTest, LevelListSkipsHiddenAndListFiles)
{
    // B is written before A, so the expected list also proves the sorting. MyLevelListOld.xml
    // shows that "LevelList" anywhere in the name keeps a file out.
    for (const char* file : {"B.xml", "A.xml", ".hidden.xml", "LevelList.xml", "MyLevelListOld.xml", "Notes.txt"})
        WriteFile(fs::path("Data/Levels") / file, "<Level />");
    Application::Instance().BuildLevelList();
    EXPECT_EQ(Application::Instance().m_levelNames, (std::vector<std::string>{"A", "B"}));
}

TEST_F(AppTest, SecondRequestInOneFrameWinsAndTheFirstIsFreed)
{
    WriteLevel("First", SceneWithPauseMenu);
    WriteLevel("Second", SceneWithPauseMenu);
    Application& app = Application::Instance();
    // An empty level stands in as the current one, giving PerformLevelChange something to replace.
    app.m_currentLevel = Level::Create("");
    app.BeginRun();

    // The list is static because the handler is a plain function pointer: the unary + converts the
    // lambda, which is possible only without captures. It is cleared since it outlives a single
    // run of the test.
    static std::vector<std::string> changes;
    changes.clear();
    auto onChange = +[](const LevelChange& e) { changes.push_back(e.levelName); };
    EventHandler<LevelChange>::Instance().Subscribe(onChange);

    // Each level brings two entities. The count must read before + 2 after the first request and
    // again after the second; before + 4 would mean the replaced level still held its own.
    const std::uint32_t before = EntityPool::Instance().Pool().Live();
    app.SetPendingLevel(Application::BuildLevel("First"));
    EXPECT_EQ(EntityPool::Instance().Pool().Live(), before + 2);
    app.SetPendingLevel(Application::BuildLevel("Second"));
    EXPECT_EQ(EntityPool::Instance().Pool().Live(), before + 2); // the first was destroyed, not leaked
    ASSERT_TRUE(app.m_changeLevel);
    EXPECT_EQ(app.m_pendingLevel->name, "Second");

    app.PerformLevelChange();
    EXPECT_EQ(app.m_currentLevel->name, "Second");
    EXPECT_EQ(app.m_pendingLevel, nullptr);
    EXPECT_FALSE(app.m_changeLevel);
    EXPECT_EQ(changes, (std::vector<std::string>{"Second"}));
    // The new level's entities start when it becomes current.
    for (const auto& entry : app.m_currentLevel->GetScene("Main")->entities)
        EXPECT_EQ(entry.second.state, EntityRecord::Started);
    app.PerformLevelChange(); // nothing pending: nothing happens
    EXPECT_EQ(changes.size(), 1u);
    // Takes the same pointer that was subscribed. Left in place, the handler would go on recording
    // level changes made by later tests.
    EventHandler<LevelChange>::Instance().Unsubscribe(onChange);
    app.EndRun();
}

TEST_F(AppTest, MissingStartLevelFileGivesAnEmptyLevel)
{
    // The result is a level without scenes and not null, so the caller can use it normally and
    // still has to destroy it.
    Level* level = Application::BuildLevel("Nowhere");
    EXPECT_TRUE(level->scenes.empty());
    EXPECT_EQ(LogCount(logStart, "Data/Levels/Nowhere.xml"), 1);
    level->Destroy();
}

TEST_F(AppTest, PauseNeedsThePauseMenuEntity)
{
    Application& app = Application::Instance();
    app.m_currentLevel = Level::Create("");
    app.OnPause(PauseEvent(true));
    EXPECT_FALSE(FrameClock::Instance().m_paused) << "no entity tagged PauseMenu: nothing pauses";

    // Destroyed by hand because the pointer is overwritten two lines on, and TearDown sees only
    // the last level stored there.
    app.m_currentLevel->Destroy();
    WriteLevel("Menu", SceneWithPauseMenu);
    app.m_currentLevel = Application::BuildLevel("Menu");
    app.OnPause(PauseEvent(true));
    EXPECT_TRUE(FrameClock::Instance().m_paused);
    EXPECT_TRUE(app.m_currentLevel->paused);
    app.OnPause(PauseEvent(false));
    EXPECT_FALSE(FrameClock::Instance().m_paused);
    EXPECT_FALSE(app.m_currentLevel->paused);
}

TEST_F(AppTest, QuitMessageEndsTheFrameBeforeItsWork)
{
    WriteLevel("Farm", SceneWithPauseMenu);
    Application& app = Application::Instance();
    app.m_currentLevel = Level::Create("");
    app.BeginRun();
    app.SetPendingLevel(Application::BuildLevel("Farm"));
    app.RunFrame(); // switches to Farm and runs one whole frame
    ASSERT_EQ(app.m_state, 1);
    Scene* main = app.m_currentLevel->GetScene("Main");
    // Created after the first frame has finished, so no lifecycle pass has seen it. Its state
    // tells whether the next frame reached that pass: New means it did not.
    Handle late = main->CreateEntity();
    late.Get<Entity>()->scene = main;

    // The message waits in the queue until the next RunFrame reads it, which turns m_state from 1
    // to 0.
    Platform::PostQuitMessage(0);
    app.RunFrame();
    EXPECT_EQ(app.m_state, 0);
    // The lifecycle pass of that frame did not run.
    EXPECT_EQ(main->entities.at(late.Get<Entity>()->entityID).state, EntityRecord::New);
    app.EndRun();
}

TEST_F(AppTest, AFrameRecordsItsPhasesForThePerformancePlot)
{
    Application& app = Application::Instance();
    // RunFrame gets an empty level, so the frame has no entities of its own to work on.
    app.m_currentLevel = Level::Create("");
    // Every reading of the clock is a millisecond after the one before.
    FrameClock::timeSource = [] {
        // Counts in nanoseconds, 1,000,000 per reading. A phase that spans ten readings is
        // recorded as 0.010 seconds, so each sample is above zero however fast the machine is.
        static std::int64_t now = 0;
        return now += 1000000;
    };
    app.RunFrame();
    // Removed before the first ASSERT, which can leave the test early and would otherwise leave
    // the false clock to later tests.
    FrameClock::timeSource = nullptr;
    const ProfilerData& data = ProfilerData::Instance();
    for (const char* name : {"Update", "Lifecycle", "Frame"})
    {
        ASSERT_EQ(data.series.count(name), 1u) << name;
        EXPECT_GT(data.series.at(name).samples.back(), 0.0f) << name;
        EXPECT_LT(data.series.at(name).samples.back(), 0.064f) << name;
    }
    app.m_currentLevel->Destroy();
    // Cleared so that TearDown does not destroy the same level again.
    app.m_currentLevel = nullptr;
}

TEST_F(AppTest, ReplacedPendingLevelWithdrawsItsRegistrations)
{
    WriteLevel("Bodies", R"(<Scene Name="Main">
	<Entity EntityID="1" Name="Ball"><Tags /><ComponentList><Transform /><RigidBodyComponent /><ColliderComponent /></ComponentList></Entity>
</Scene>)");
    WriteLevel("Plain", SceneWithPauseMenu);
    Application& app = Application::Instance();
    // Other tests may have left registrations, so the checks are relative. The Ball adds one body
    // and one collider as soon as its level is built, before anything starts, and replacing the
    // level must take both away.
    const std::size_t bodies = RigidBodyRegistry::Instance().Bodies().size();
    const std::size_t colliders = PhysicsWorld::Instance().ColliderCount();

    app.SetPendingLevel(Application::BuildLevel("Bodies"));
    ASSERT_EQ(RigidBodyRegistry::Instance().Bodies().size(), bodies + 1);
    ASSERT_EQ(PhysicsWorld::Instance().ColliderCount(), colliders + 1);
    app.SetPendingLevel(Application::BuildLevel("Plain")); // the never-started level goes
    EXPECT_EQ(RigidBodyRegistry::Instance().Bodies().size(), bodies);
    EXPECT_EQ(PhysicsWorld::Instance().ColliderCount(), colliders);
}

TEST_F(AppTest, ChangeLevelBuildsThePendingLevelAndRebindsTags)
{
    WriteLevel("Old", SceneWithPauseMenu);
    WriteLevel("New", SceneWithPauseMenu);
    Application& app = Application::Instance();
    app.m_currentLevel = Application::BuildLevel("Old");
    app.BeginRun();
    const std::int32_t tag = TagRegistry::Instance().GetTagIndex("PauseMenu");
    GameController& game = GameController::Instance();
    // Set to false first, so that finding it true below shows ChangeLevel itself switched it on.
    game.playEnabled = false;

    game.ChangeLevel("New");
    game.ChangeLevel("New"); // a second request in the frame replaces the first
    // Still "Old" after two requests, because the current level has not changed yet; the replaced
    // pending level does not count as the previous one.
    EXPECT_EQ(game.previousLevelName, "Old");
    EXPECT_TRUE(game.playEnabled);
    ASSERT_NE(app.m_pendingLevel, nullptr);
    EXPECT_EQ(app.m_pendingLevel->name, "New");
    // Only the newest level's entity is found by tag, not started yet.
    EXPECT_EQ(TagRegistry::Instance().tagMap.count(tag), 1u);
    // Three PauseMenu entities have been made by now: Old's and one for each request. Comparing
    // the level pointer, and not its name, tells the second New from the first.
    Entity* menu = TagRegistry::Instance().FindFirst(tag).Get<Entity>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->scene->level, app.m_pendingLevel);
    EXPECT_EQ(app.m_currentLevel->name, "Old"); // the old level runs to the end of the frame

    app.PerformLevelChange();
    EXPECT_EQ(app.m_currentLevel->name, "New");
    app.EndRun();
}
