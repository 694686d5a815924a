/*
 * Exercises the platform layer's windows, message box and cursor against the real SDL and OpenGL.
 * The GLWindow fixture gives each of its tests a fresh 64 by 48 window with a current GL context
 * and takes both down afterwards. The other two tests need no window: they change process-wide
 * state, the display variables and the cursor functions, and put it back before they end.
 */
#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "Engine/Platform/Clock.h"
#include "Engine/Platform/Messages.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Platform/Window.h"

using namespace Platform;

namespace
{

class GLWindow : public ::testing::Test
{
protected:
    // The order matters: the platform comes up first, then the window, then the context that
    // belongs to it. A failed ASSERT skips the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(Platform::Init());
        window_ = Window::Create("Hearthwick", Window::CENTRED, Window::CENTRED, 64, 48,
                                 WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE);
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(window_->CreateGLContext());
    }
    void TearDown() override
    {
        // The window is still null when SetUp failed early. Otherwise its context is released
        // before the window is destroyed.
        if (window_)
            window_->ReleaseGLContext();
        Window::Destroy(window_);
        // Messages left from this window must not reach the next test, which runs in the same
        // process.
        ClearMessageQueue();
        Platform::Shutdown();
    }
    Window* window_ = nullptr;
};

} // namespace

TEST_F(GLWindow, ClearsToAColourAndReadsItBack)
{
    int depth = 0, stencil = 0, major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Major and minor are folded into one number, so 3.3 gives 33 and 4.1 gives 41.
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_NE(glCreateShader, nullptr); // entry points loaded
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // The default framebuffer names its attachments GL_DEPTH and GL_STENCIL, unlike the
    // GL_DEPTH_ATTACHMENT form used for framebuffer objects.
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                          &stencil);
    EXPECT_GE(depth, 24);
    EXPECT_GE(stencil, 8);

    int w = 0, h = 0;
    window_->GetDrawableSize(&w, &h);
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 48);
    glViewport(0, 0, w, h);
    glClearColor(1.0f, 0.5f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    unsigned char px[4] = {};
    // The pixel is read before SwapBuffers, since the back buffer's content is undefined after a
    // swap.
    glReadPixels(w / 2, h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0], 255);
    // 0.5 of 255 is 127.5, which may round either way, and 0.25 is 63.75, hence the tolerance of
    // one.
    EXPECT_NEAR(px[1], 128, 1);
    EXPECT_NEAR(px[2], 64, 1);
    EXPECT_FALSE(window_->GetRendererDescription().empty());
    window_->SwapBuffers();
}

TEST_F(GLWindow, FramesAreHeldToSixtyHertz)
{
    // Whether the display blocks on the interval or the layer paces, ten
    // frames may not pass in much less than ten periods.
    window_->SwapBuffers();
    // Timing starts after one swap, so the cost of the first presentation is not counted.
    std::int64_t start = PerformanceCounter();
    for (int i = 0; i < 10; ++i)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        window_->SwapBuffers();
    }
    // The counter runs in nanoseconds, so dividing by a million gives milliseconds.
    double ms = double(PerformanceCounter() - start) / 1e6;
    // Nine periods of 16.7 ms make 150 ms; with the allowance of 40 the ten frames must take more
    // than 110 ms. Nine are counted because the first swap may fall due at once.
    EXPECT_GT(ms, 9 * 1000.0 / 60 - 40) << "pacing " << window_->IsPacing(); // a few detection frames run free
    EXPECT_LT(ms, 2000.0);
}

TEST_F(GLWindow, StylesSizeAndCentring)
{
    EXPECT_EQ(window_->GetStyle() & WS_THICKFRAME, 0u);
    window_->SetStyle(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // WS_OVERLAPPEDWINDOW is 0x00CF0000 and WS_VISIBLE is 0x10000000. The style must read back
    // exactly, and the thick frame in it must show up as SDL's resizable flag.
    EXPECT_EQ(window_->GetStyle(), 0x10CF0000u);
    EXPECT_NE(SDL_GetWindowFlags(window_->GetSDLWindow()) & SDL_WINDOW_RESIZABLE, 0u);
    window_->SetClientSize(100, 80);
    int w = 0, h = 0;
    window_->GetClientSize(&w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 80);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(42), 0);
    EXPECT_EQ(Window::Main(), window_);
    EXPECT_EQ(Window::FromSDL(window_->GetId()), window_);
}

TEST(MessageBoxOutput, WithoutADisplayTheTextGoesToStandardError)
{
    // Other tests in this process need the display back afterwards.
    const char* d = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    // Copies are taken because the pointers from getenv may no longer hold once the variables are
    // unset. A variable that was set but empty is treated like one that was not set.
    std::string display = d ? d : "", wayland = wl ? wl : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    bool has = HasDisplay();
    // The display is restored before the ASSERT, which returns on failure and would otherwise
    // leave later tests without one. The variables are then unset a second time for the message
    // box.
    if (!display.empty())
        setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty())
        setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    ASSERT_FALSE(has);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Platform::MessageBox(nullptr, "Could Not Release hWnd.", "SHUTDOWN ERROR", MB_OK | MB_ICONINFORMATION),
              IDOK);
    // Capturing ends and the variables come back before the text is checked.
    std::string err = testing::internal::GetCapturedStderr();
    if (!display.empty())
        setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty())
        setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    EXPECT_NE(err.find("SHUTDOWN ERROR"), std::string::npos);
    EXPECT_NE(err.find("Could Not Release hWnd."), std::string::npos);
}

// The editor camera warps the cursor back to its drag anchor; tests drive it
// through a cursor of their own, and clearing the functions brings back the
// system's.
TEST(CursorFunctions, ReplacedCursorIsReadAndMovedUntilRestored)
{
    // Static, so that the lambdas can use them without capturing anything.
    static int cx = 0, cy = 0;
    Platform::SetCursorFunctions({[](int* x, int* y) {
                                      *x = cx;
                                      *y = cy;
                                  },
                                  [](int x, int y) {
                                      cx = x;
                                      cy = y;
                                  }});
    Platform::SetCursorPos(120, 45);
    int x = 0, y = 0;
    Platform::GetCursorPos(&x, &y);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 45);

    Platform::SetCursorFunctions({});
    Platform::SetCursorPos(7, 8); // the system's again: the replaced one is left alone
    // Still the values from the first move; 7 and 8 here would mean the replaced setter was called
    // again.
    EXPECT_EQ(cx, 120);
    EXPECT_EQ(cy, 45);
}
