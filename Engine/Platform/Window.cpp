/*
 * Wraps SDL windows, each with an optional OpenGL context, behind calls and style bits shaped like
 * Win32's. Create builds the SDL window and adds it to a list in creation order, which FromSDL and
 * Main search; Destroy takes it out again. CreateGLContext comes after Create and must succeed
 * before any GL call. From then on SwapBuffers presents frames and uses the timing state that
 * SetSwapInterval resets to decide whether to sleep between them. The free cursor functions share
 * a show count and a replaceable pair of get and set functions.
 */
#include "Engine/Platform/Window.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Engine/Platform/Clock.h"
#include "Engine/Platform/Platform.h"

namespace Platform
{

namespace
{

// A function-local static is built on first use, so the list does not depend on the start-up order
// of other globals. Its pointers are the live windows, oldest first.
std::vector<Window*>& Windows()
{
    static std::vector<Window*> windows;
    return windows;
}

// SDL reads these attributes when it creates the window as well as the context, so they must be
// set before SDL_CreateWindow.
void SetContextAttributes(int alphaBits)
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

// 16,666,666 ns, one frame at 60 Hz. PerformanceCounter values are compared with it directly, so
// they are treated as nanoseconds.
constexpr std::int64_t kFramePeriodNs = 1000000000LL / 60;
int g_cursorCount = 0;
CursorFunctions g_cursor;

} // namespace

int GetSystemMetrics(int index)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return 0;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return 0;
    if (index == SM_CXSCREEN)
        return mode.w;
    if (index == SM_CYSCREEN)
        return mode.h;
    return 0;
}

Window* Window::Create(const char* caption, int x, int y, int width, int height, DWORD style, bool fullscreen)
{
    // Starts the platform layer only when video is not up yet, so later windows skip it.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && !Platform::Init())
        return nullptr;
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!(style & WS_VISIBLE))
        flags |= SDL_WINDOW_HIDDEN;
    // WS_POPUP wins over WS_CAPTION: a style with both is still borderless. SetStyle follows the
    // same rule.
    if ((style & WS_POPUP) || !(style & WS_CAPTION))
        flags |= SDL_WINDOW_BORDERLESS;
    if (style & WS_THICKFRAME)
        flags |= SDL_WINDOW_RESIZABLE;
    if (fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Each axis is centred on its own, so x may be CENTRED while y is a real coordinate.
    int px = x == CENTRED ? int(SDL_WINDOWPOS_CENTERED) : x;
    int py = y == CENTRED ? int(SDL_WINDOWPOS_CENTERED) : y;

    SetContextAttributes(8);
    SDL_Window* sdl = SDL_CreateWindow(caption ? caption : "", px, py, width, height, flags);
    if (!sdl)
    {
        // Some X servers offer no visual with destination alpha; the game
        // never reads it back, so take a 24-bit colour buffer instead.
        std::printf("Platform::Window: no 32-bit colour visual (%s); trying 24-bit\n", SDL_GetError());
        SetContextAttributes(0);
        sdl = SDL_CreateWindow(caption ? caption : "", px, py, width, height, flags);
    }
    if (!sdl)
    {
        std::printf("Platform::Window: unable to create the window: %s\n", SDL_GetError());
        return nullptr;
    }
    Window* w = new Window();
    w->window_ = sdl;
    w->id_ = SDL_GetWindowID(sdl);
    w->style_ = style;
    Windows().push_back(w);
    return w;
}

void Window::Destroy(Window* window)
{
    if (!window)
        return;
    auto& list = Windows();
    // Unlisted before the delete, so FromSDL and Main cannot return a dying window. If it was the
    // oldest, Main moves on to the next one.
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
    delete window;
}

Window::~Window()
{
    // The context goes first, while the window it was made for still exists.
    DeleteGLContext();
    if (window_)
        SDL_DestroyWindow(window_);
}

Window* Window::FromSDL(std::uint32_t id)
{
    for (Window* w : Windows())
        if (w->id_ == id)
            return w;
    return nullptr;
}

Window* Window::Main()
{
    return Windows().empty() ? nullptr : Windows().front();
}

// An existing context counts as success and is not made current again. The new one is stored in
// context_ only after GLEW has loaded, so each failure path deletes it and leaves the window ready
// for another try.
bool Window::CreateGLContext()
{
    if (context_)
        return true;
    SDL_GLContext ctx = SDL_GL_CreateContext(window_);
    if (!ctx)
    {
        std::printf("Platform::Window: unable to create an OpenGL 3.3 context: %s\n", SDL_GetError());
        return false;
    }
    if (SDL_GL_MakeCurrent(window_, ctx) != 0)
    {
        std::printf("Platform::Window: unable to make the OpenGL context current: %s\n", SDL_GetError());
        SDL_GL_DeleteContext(ctx);
        return false;
    }
    // Must be set before glewInit; it makes GLEW load entry points that a core context does not
    // announce in the old extension string.
    glewExperimental = GL_TRUE;
    GLenum err = glewInit();
    // GLEW without GLX (an EGL context) still loads the core entry points.
    if (err != GLEW_OK && !(err == GLEW_ERROR_NO_GLX_DISPLAY && glCreateShader != nullptr))
    {
        std::printf("Failed to initialize GLEW\n");
        std::printf("Platform::Window: %s\n", reinterpret_cast<const char*>(glewGetErrorString(err)));
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(ctx);
        return false;
    }
    // GLEW's start-up leaves an invalid-enum error on core contexts.
    while (glGetError() != GL_NO_ERROR)
    {}
    context_ = ctx;
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    renderer_ = std::string(vendor ? vendor : "") + "-" + (renderer ? renderer : "");
    // Needs the current context made above, since SDL applies the interval to that one.
    SetSwapInterval(1);
    // Starts the clock here so that the first SwapBuffers measures a real interval rather than the
    // time since zero.
    lastSwap_ = PerformanceCounter();
    return true;
}

// Only unbinds: context_ stays set and HasGLContext stays true until DeleteGLContext runs.
bool Window::ReleaseGLContext()
{
    if (!context_)
        return false;
    return SDL_GL_MakeCurrent(window_, nullptr) == 0;
}

void Window::DeleteGLContext()
{
    if (!context_)
        return;
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    // Cleared so that the destructor's own call does nothing and CreateGLContext can build a new
    // context.
    context_ = nullptr;
}

// Also clears pacing that SwapBuffers switched on by itself, so detection starts afresh. Interval
// 0 turns pacing off even when the driver refuses it.
bool Window::SetSwapInterval(int interval)
{
    bool ok = SDL_GL_SetSwapInterval(interval) == 0;
    swapInterval_ = ok ? interval : 0;
    // Without the interval nothing holds frames back: pace them ourselves.
    pacing_ = interval > 0 && !ok;
    fastFrames_ = 0;
    return ok;
}

void Window::SwapBuffers()
{
    if (!window_)
        return;
    SDL_GL_SwapWindow(window_);
    ++swaps_;
    std::int64_t now = PerformanceCounter();
    if (!pacing_)
    {
        // A display that honours the interval blocks about one period per
        // swap; a few much faster frames in a row mean it does not.
        if (swapInterval_ > 0 && now - lastSwap_ < kFramePeriodNs * 3 / 4)
        {
            if (++fastFrames_ >= 3)
                pacing_ = true;
        }
        else
        {
            fastFrames_ = 0;
        }
        lastSwap_ = now;
        return;
    }
    std::int64_t target = lastSwap_ + kFramePeriodNs;
    if (now < target)
    {
        SleepNanoseconds(target - now);
        // Stores the planned time, not the wake-up time, so oversleeping does not add up from
        // frame to frame.
        lastSwap_ = target;
    }
    else
    {
        // With the last swap at 0, a frame at 20 ms counts as 16.7 and the next is due at 33.3.
        // One at 40 ms is over two periods late, so the beat restarts from 40 instead of rushing
        // frames to catch up.
        lastSwap_ = now - lastSwap_ < 2 * kFramePeriodNs ? target : now; // keep the beat unless far behind
    }
}

void Window::SetStyle(DWORD style)
{
    style_ = style;
    if (!window_)
        return;
    SDL_SetWindowBordered(window_, (style & WS_CAPTION) && !(style & WS_POPUP) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(window_, (style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
    if (style & WS_VISIBLE)
        SDL_ShowWindow(window_);
    else
        SDL_HideWindow(window_);
}

bool Window::SetFullscreen(bool fullscreen)
{
    return window_ && SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool Window::IsFullscreen() const
{
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this test also
    // catches the desktop mode that SetFullscreen uses.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Keeps WS_VISIBLE in style_ in step with the window. Minimising returns early, because the show
// at the end is meant for the other commands; any command not listed simply shows the window.
void Window::Show(int command)
{
    if (!window_)
        return;
    switch (command)
    {
    case SW_HIDE:
        SDL_HideWindow(window_);
        style_ &= ~WS_VISIBLE;
        return;
    case SW_MINIMIZE:
        SDL_MinimizeWindow(window_);
        return;
    case SW_RESTORE:
        SDL_RestoreWindow(window_);
        break;
    case SW_SHOWMAXIMIZED:
        SDL_MaximizeWindow(window_);
        break;
    default:
        break;
    }
    SDL_ShowWindow(window_);
    style_ |= WS_VISIBLE;
}

void Window::Minimise()
{
    Show(SW_MINIMIZE);
}

void Window::Raise()
{
    if (!window_)
        return;
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_); // may be refused without a window manager
}

bool Window::HasFocus() const
{
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool Window::IsMinimised() const
{
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

void Window::SetClientSize(int width, int height)
{
    if (window_)
        SDL_SetWindowSize(window_, width, height);
}

void Window::GetClientSize(int* width, int* height) const
{
    int w = 0, h = 0;
    if (window_)
        SDL_GetWindowSize(window_, &w, &h);
    if (width)
        *width = w;
    if (height)
        *height = h;
}

void Window::GetDrawableSize(int* width, int* height) const
{
    int w = 0, h = 0;
    if (window_)
        SDL_GL_GetDrawableSize(window_, &w, &h);
    if (width)
        *width = w;
    if (height)
        *height = h;
}

void Window::SetPosition(int x, int y)
{
    if (window_)
        SDL_SetWindowPosition(window_, x, y);
}

void Window::GetPosition(int* x, int* y) const
{
    int px = 0, py = 0;
    if (window_)
        SDL_GetWindowPosition(window_, &px, &py);
    if (x)
        *x = px;
    if (y)
        *y = py;
}

void Window::Centre()
{
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // A 1280x720 client area on a 1920x1080 desktop lands at (320, 180).
    SetPosition((sw - w) / 2, (sh - h) / 2);
}

void Window::SetCaption(const char* caption)
{
    if (window_)
        SDL_SetWindowTitle(window_, caption ? caption : "");
}

// SDL reports the position of the client area, not of the frame, so a plain subtraction is enough:
// with the window at (100, 50), screen point (130, 80) becomes (30, 30).
void Window::ScreenToClient(int* x, int* y) const
{
    int px = 0, py = 0;
    GetPosition(&px, &py);
    if (x)
        *x -= px;
    if (y)
        *y -= py;
}

void Window::ClientToScreen(int* x, int* y) const
{
    int px = 0, py = 0;
    GetPosition(&px, &py);
    if (x)
        *x += px;
    if (y)
        *y += py;
}

void Window::GetCursorPos(int* x, int* y) const
{
    // The qualifier is needed because the member hides the free function. Going through it means a
    // replaced cursor is seen here too.
    Platform::GetCursorPos(x, y);
    ScreenToClient(x, y);
}

void Window::SetCursorPos(int x, int y)
{
    if (window_)
        SDL_WarpMouseInWindow(window_, x, y);
}

// Calls nest: from the initial 0, two hides give -2 and the cursor returns only after two shows.
// The count moves even without video, but reaches SDL only on a call made while video is running.
int ShowCursor(bool show)
{
    g_cursorCount += show ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(g_cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return g_cursorCount;
}

// Gives (0, 0) when there is neither a replacement nor running video.
void GetCursorPos(int* x, int* y)
{
    int gx = 0, gy = 0;
    if (g_cursor.get)
        g_cursor.get(&gx, &gy);
    else if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_GetGlobalMouseState(&gx, &gy);
    if (x)
        *x = gx;
    if (y)
        *y = gy;
}

void SetCursorPos(int x, int y)
{
    if (g_cursor.set)
        g_cursor.set(x, y);
    else if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_WarpMouseGlobal(x, y);
}

// Each member falls back to the system cursor separately, so get can be replaced without set.
void SetCursorFunctions(const CursorFunctions& functions)
{
    g_cursor = functions;
}

} // namespace Platform
