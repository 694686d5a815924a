/*
 * Sends messages straight to the window procedure, with no message loop, and checks what they
 * leave in the GameWindow, GraphicsSystem and FrameClock singletons. The fixture needs a GL
 * context and skips its tests without one. Those singletons and the counters outlive a test, so
 * SetUp zeroes the pause count and TearDown puts back the ready flag, the pause state and the
 * drawing size.
 */
#include <gtest/gtest.h>

#include "Engine/Core/EventHandler.h"
#include "Engine/Core/Events.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Platform/Win32Types.h"
#include "tests/support/GLContext.h"

namespace
{
int g_pauses = 0;
void CountPause(const PauseEvent& e)
{
    // Only the start of a pause counts; an event that ends one leaves the number alone.
    if (e.paused)
        ++g_pauses;
}

Platform::LRESULT Send(Platform::UINT msg, Platform::WPARAM w = 0, Platform::LPARAM l = 0)
{
    return GameWindow::WindowProc(GameWindow::Instance().hwnd, msg, w, l);
}
} // namespace

class WindowProcedure : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!GLContext::EnsureGraphics())
            GTEST_SKIP() << "no GL 3.3 context (run under xvfb-run)";
        EventHandler<PauseEvent>::Instance().Subscribe(&CountPause);
        g_pauses = 0;
    }
    void TearDown() override
    {
        EventHandler<PauseEvent>::Instance().Unsubscribe(&CountPause);
        GraphicsSystem::Instance().ready = false;
        FrameClock::Instance().m_paused = false;
        GraphicsSystem::Instance().Resize(GLContext::kWidth, GLContext::kHeight);
    }
};

TEST_F(WindowProcedure, SizeAndFullScreenWaitForTheReadyFlag)
{
    using namespace Platform;
    GameWindow& w = GameWindow::Instance();
    GraphicsSystem& gs = GraphicsSystem::Instance();
    gs.ready = false;
    EXPECT_EQ(Send(WM_SIZE, 0, MAKELPARAM(1920, 1200)), 0);
    // With ready off the message is answered but the size stays; the same message takes effect
    // once ready is set.
    EXPECT_EQ(w.width, 800);
    Send(WM_SYSKEYDOWN, 0x0D, KF_ALTDOWN_BIT);
    EXPECT_FALSE(w.fullscreen);
    gs.ready = true;
    Send(WM_SIZE, 0, MAKELPARAM(1920, 1200));
    EXPECT_EQ(w.width, 1920);
    // 1920 x 1200 is taller than 16:9, so the height becomes 1920 * 9 / 16 = 1080 and the 120 rows
    // left over make two bars of 60.
    EXPECT_EQ(w.height, 1080);
    EXPECT_EQ(gs.letterboxY, 60u);
    // The scale factors belong to the creation size only.
    EXPECT_FLOAT_EQ(w.scaleX, 800.0f / 1600.0f);
}

namespace
{
int g_closeRequests = 0;
void CountCloseRequest()
{
    ++g_closeRequests;
}
} // namespace

TEST_F(WindowProcedure, CloseAndAltF4AreCloseRequestsThatNeverCloseTheWindow)
{
    using namespace Platform;
    GameWindow& w = GameWindow::Instance();
    const GameWindow::Callbacks saved = w.callbacks;
    w.callbacks.close = &CountCloseRequest;
    g_closeRequests = 0;
    EXPECT_EQ(Send(WM_CLOSE), 0);
    EXPECT_EQ(g_closeRequests, 1);
    FrameClock::Instance().m_paused = true; // paused or not, the request goes on
    Send(WM_CLOSE);
    Send(WM_SYSKEYDOWN, 0x73, KF_ALTDOWN_BIT);
    // One request before the pause and two during it, the last from the key message rather than
    // WM_CLOSE.
    EXPECT_EQ(g_closeRequests, 3);
    EXPECT_NE(w.hwnd, nullptr);
    w.callbacks = saved;
}

TEST_F(WindowProcedure, FocusLossPauses)
{
    using namespace Platform;
    GameWindow& w = GameWindow::Instance();
    Send(WM_KILLFOCUS);
    EXPECT_FALSE(w.hasFocus);
    EXPECT_EQ(g_pauses, 1);
    Send(WM_SETFOCUS);
    EXPECT_TRUE(w.hasFocus);
}

TEST_F(WindowProcedure, FullScreenToggleRemembersTheDrawingSize)
{
    GameWindow& w = GameWindow::Instance();
    ASSERT_FALSE(w.fullscreen);
    ASSERT_GT(w.screenWidth, 0);
    GraphicsSystem::Instance().Resize(GLContext::kWidth, GLContext::kHeight); // 800 x 450 drawing size
    w.ToggleFullscreen();
    EXPECT_TRUE(w.fullscreen);
    // The expected size is computed from the real screen, whose shape depends on the machine
    // running the test.
    auto screen = GraphicsSystem::ComputeLetterbox(w.screenWidth, w.screenHeight);
    EXPECT_EQ(w.width, screen.width);
    EXPECT_EQ(w.height, screen.height);
    w.ToggleFullscreen();
    EXPECT_FALSE(w.fullscreen);
    EXPECT_EQ(w.windowedWidth, 800);
    EXPECT_EQ(w.windowedHeight, 450); // the letterboxed size, not the client size
    EXPECT_EQ(w.width, 800);
    EXPECT_EQ(w.height, 450);
}
