// Every shipped level, loaded as the start level of the whole program in a
// real window, runs some seconds of frames without a single error-log record
// (and without crashing). Each level runs in a process of its own; the levels
// are those of Data/Levels when the tests are listed.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "tests/support/GLContext.h"
#include "tests/support/GameFolder.h"

namespace
{
constexpr std::int64_t kStepNs = 1000000000 / 30; // a frame of 1/30 s
constexpr int kFrames = 5 * 30;                   // five seconds of game time

// Each reading is one step later: BeginFrame and EndFrame of a frame are a
// step apart, whatever the machine's speed.
std::int64_t SteppedTime()
{
    static std::int64_t now = 0;
    return now += kStepNs;
}

std::string Records(std::size_t from)
{
    std::string text;
    const auto& records = ErrorLog::Instance().m_records;
    for (std::size_t i = from; i < records.size(); ++i)
        text +=
            "\n  " + records[i].m_sourcePath + ":" + std::to_string(records[i].m_line) + ": " + records[i].m_message;
    return text;
}

std::size_t EntityCount(const Level& level)
{
    std::size_t n = 0;
    for (const Scene& scene : level.scenes)
        n += scene.EntityCount();
    return n;
}

class LevelSmoke : public ::testing::TestWithParam<std::string>
{};
} // namespace

TEST_P(LevelSmoke, RunsFiveSecondsWithoutAnErrorRecord)
{
    const std::string level = GetParam();
    GameFolder folder("levelsmoke");
    folder.Configure(level, GLContext::kWidth, GLContext::kHeight);
    FrameClock::timeSource = &SteppedTime;

    ASSERT_TRUE(GLContext::EnsureApplication());
    GLContext::Unthrottle();
    Application& app = Application::Instance();
    ASSERT_NE(app.m_pendingLevel, nullptr);
    EXPECT_EQ(Records(0), "") << "start-up with " << level << " as the start level";
    std::size_t seen = ErrorLog::Instance().m_records.size();

    app.BeginRun();
    app.RunFrame();
    ASSERT_NE(app.m_currentLevel, nullptr);
    ASSERT_EQ(app.m_currentLevel->name, level);
    EXPECT_GT(EntityCount(*app.m_currentLevel), 0u) << level << " has no entities";
    for (int frame = 1; frame < kFrames && app.m_state == 1; ++frame)
    {
        app.RunFrame();
        // Report the first frame that logged, with what it logged.
        const std::string logged = Records(seen);
        ASSERT_EQ(logged, "") << "frame " << frame << " of " << level << " (now in \""
                              << (app.m_currentLevel ? app.m_currentLevel->name : "") << "\")";
        seen = ErrorLog::Instance().m_records.size();
    }
    EXPECT_EQ(app.m_state, 1) << level << " quit by itself";
    app.EndRun();
    app.Shutdown();
    FrameClock::timeSource = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelSmoke, ::testing::ValuesIn(GameFolder::ShippedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelSmoke);
