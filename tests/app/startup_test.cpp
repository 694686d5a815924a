#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "Engine/Core/Application.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Platform/Messages.h"
#include "Engine/Platform/Win32Types.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "tests/support/GameFolder.h"

namespace fs = std::filesystem;

// The whole program once, in a copy of the game's folder: start-up at the
// splash, a close request, and shutdown in order.
TEST(Startup, InitRunShutdownWithTheGameData)
{
    const GameFolder folder("startup");
    Application& app = Application::Instance();
    ASSERT_TRUE(app.Init());
    ASSERT_NE(app.m_currentLevel, nullptr);
    EXPECT_EQ(app.m_currentLevel->name, "");
    ASSERT_NE(app.m_pendingLevel, nullptr);
    EXPECT_EQ(app.m_pendingLevel->name, "Splash");
    EXPECT_FALSE(app.m_levelNames.empty());
    // The game's systems start through the hooks the game installs.
    EXPECT_FALSE(DialogueSystem::Instance().categories.empty()) << "the dialogue database was not loaded";

    app.BeginRun();
    app.RunFrame();
    ASSERT_EQ(app.m_currentLevel->name, "Splash");
    EXPECT_EQ(app.m_state, 1);

    // A close request asks the pause menu's or the quit confirmation's
    // question; the splash has neither, so the request is the answer.
    const TagRegistry& tags = TagRegistry::Instance();
    const bool canAsk = tags.FindFirst(tags.GetTagIndex("PauseMenu")).Get() ||
                        tags.FindFirst(tags.GetTagIndex("ConfirmMenu")).Get();
    EXPECT_FALSE(canAsk) << "the splash asks nothing";
    ASSERT_NE(GameWindow::Instance().hwnd, nullptr);
    Platform::PostMessage(GameWindow::Instance().hwnd, Platform::WM_CLOSE, 0, 0);
    app.RunFrame();
    EXPECT_EQ(app.m_state, 0);
    app.EndRun();
    app.Shutdown();
    EXPECT_EQ(app.m_currentLevel, nullptr);
    EXPECT_TRUE(fs::exists("Data/EntityTags/Tags.xml"));
}

// Without a display there is no window or GL context: start-up says so and
// stops before anything would call into a missing context. It runs in a
// fresh process of its own, so no earlier test's window or video state (or
// the display it takes away) reaches another test.
TEST(Startup, NoWindowStopsStartUpCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto startWithoutDisplay = [] {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        testing::internal::CaptureStdout();
        const bool started = Application::Instance().Init();
        const std::string out = testing::internal::GetCapturedStdout();
        if (started)
        {
            std::fprintf(stderr, "started without a display\n");
            std::_Exit(1);
        }
        if (out.empty())
        {
            std::fprintf(stderr, "no reason printed\n");
            std::_Exit(2);
        }
        if (Application::Instance().m_currentLevel)
        {
            std::fprintf(stderr, "a level was made\n");
            std::_Exit(3);
        }
        std::fprintf(stderr, "stopped cleanly\n");
        std::_Exit(0);
    };
    EXPECT_EXIT(startWithoutDisplay(), testing::ExitedWithCode(0), "stopped cleanly");
}
