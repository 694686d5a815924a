/*
 * Owns the game's single window and its OpenGL context, from creation to release. Init measures
 * the screen, builds the window, sets the starting GL state and only then shows the window; the
 * screen size has to be known first, because centring and full screen depend on it. Window
 * messages come in through a static procedure, which updates the shared instance and passes events
 * on to the graphics system or the application's callbacks. hwnd is null while there is no window,
 * and the methods that need one test it.
 */
#include "Engine/Graphics/Device/GameWindow.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <iostream>

#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Platform/Messages.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Platform/Window.h"

// Built on the first call and shared by all later ones; the language makes that first construction
// thread-safe.
GameWindow& GameWindow::Instance()
{
    static GameWindow instance;
    return instance;
}

std::string GameWindow::LastErrorText()
{
    const char* e = SDL_GetError();
    // SDL reports an empty string when no error is set, so that case gets a readable text.
    return (e && *e) ? std::string(e) : std::string("No error message recorded");
}

bool GameWindow::InitWindow()
{
    if (!Platform::Init())
    {
        std::cout << "GameWindow::InitWindow(): Unable to register class: " << LastErrorText() << std::endl;
        return false;
    }
    screenWidth = Platform::GetSystemMetrics(Platform::SM_CXSCREEN);
    screenHeight = Platform::GetSystemMetrics(Platform::SM_CYSCREEN);
    return true;
}

Platform::Window* GameWindow::ConstructWindow(int w, int h, bool fs)
{
    using namespace Platform;
    fullscreen = fs;
    DWORD style;
    int x, y;
    if (fs)
    {
        // The requested size is kept for a later return to windowed mode, while the window itself
        // takes the whole screen.
        windowedWidth = w;
        windowedHeight = h;
        width = screenWidth;
        height = screenHeight;
        displayModeChanged = true;
        scaleY = float(screenHeight) / 900.0f;
        scaleX = float(screenWidth) / 1600.0f;
        style = WS_POPUP;
        x = y = 0;
    }
    else
    {
        width = w;
        height = h;
        windowedWidth = w;
        windowedHeight = h;
        // Factors from the 1600 x 900 reference space to the window: 1280 x 720 gives 0.8 for
        // both, and an size of another shape gives two different factors.
        scaleX = float(w) / 1600.0f;
        scaleY = float(h) / 900.0f;
        // Centres the window: 1280 wide on a 1920 screen starts at x = 320.
        x = (screenWidth - w) / 2;
        y = (screenHeight - h) / 2;
        style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    }
    Window* win = Window::Create("Hearthwick", x, y, width, height, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, fs);
    if (fs && !win)
        std::cout << "GameWindow::ConstructWindow: Error: unable to change to fullscreen" << std::endl;
    if (win)
        win->SetWindowProc(&GameWindow::WindowProc);
    return win;
}

bool GameWindow::InitGL()
{
    if (!hwnd || !hwnd->CreateGLContext())
    {
        std::cout << "Failed to initialize GLEW" << std::endl;
        return false;
    }
    // Set as soon as the context exists, since Init judges success by this flag and not by the
    // return value, which reports only the swap interval once a context is there.
    contextReady = true;
    glEnable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);
    // Triangles wound clockwise on screen count as back faces and are dropped, so geometry needs
    // counter-clockwise winding to be seen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // There is no alpha test in a core profile; fragments are discarded in the shaders.
    glEnable(GL_BLEND);
    // Ordinary transparency: a source alpha of 0.25 mixes a quarter of the new colour with three
    // quarters of what is already there. The result depends on draw order.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_STENCIL_TEST);
    // The stencil test itself lets everything through, and each fragment that also passes the
    // depth test writes 1. With a clear value of 0, the buffer then marks where something was
    // drawn.
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glClearDepth(1.0);
    glClearStencil(0);
    glViewport(0, 0, width, height);
    rendererDescription = hwnd->GetRendererDescription();
    vsync = true;
    return hwnd->SetSwapInterval(1);
}

bool GameWindow::Init(int w, int h, bool fs)
{
    InitWindow();
    hwnd = ConstructWindow(w, h, fs);
    if (!hwnd)
    {
        std::cout << "GameWindow::Init: the window could not be created: " << LastErrorText() << std::endl;
        return false;
    }
    InitGL();
    // A refused swap interval does not stop start-up; a missing context does.
    if (!contextReady)
        return false;
    hwnd->Show(Platform::SW_SHOW);
    hwnd->Raise();
    hasFocus = true;
    return true;
}

void GameWindow::ToggleFullscreen()
{
    if (!hwnd)
        return;
    using namespace Platform;
    if (fullscreen)
    {
        fullscreen = false;
        hwnd->SetFullscreen(false);
        hwnd->SetStyle(WS_VISIBLE | WS_OVERLAPPEDWINDOW);
        // Restores the size saved on the way into full screen and centres it again, then tells the
        // graphics system the new drawing size.
        hwnd->SetClientSize(windowedWidth, windowedHeight);
        hwnd->SetPosition((screenWidth - windowedWidth) / 2, (screenHeight - windowedHeight) / 2);
        GraphicsSystem::Instance().Resize(windowedWidth, windowedHeight);
    }
    else
    {
        // Saved before the switch, because the way back reads the windowed size from here.
        windowedWidth = width;
        windowedHeight = height;
        fullscreen = true;
        hwnd->SetFullscreen(true);
        GraphicsSystem::Instance().Resize(screenWidth, screenHeight);
    }
}

Platform::LRESULT GameWindow::WindowProc(Platform::HWND window, Platform::UINT message, Platform::WPARAM wParam,
                                         Platform::LPARAM lParam)
{
    using namespace Platform;
    GameWindow& self = Instance();
    GraphicsSystem& gs = GraphicsSystem::Instance();
    switch (message)
    {
    case WM_SIZE:
        // Size messages can arrive before the graphics system is ready and are then ignored. The
        // width is in the low word and the height in the high word: 0x02D00500 means 1280 x 720.
        if (gs.ready)
            gs.Resize(LOWORD(std::uintptr_t(lParam)), HIWORD(std::uintptr_t(lParam)));
        return 0;
    case WM_ACTIVATE:
        // Losing activation minimises the window only when minimiseOnFocusLoss is set.
        if (LOWORD(wParam) == WA_INACTIVE && self.minimiseOnFocusLoss && window)
            window->Show(SW_MINIMIZE);
        return 0;
    case WM_SETFOCUS:
        // Updated before the callback runs, so code called from there already sees the new focus
        // state.
        self.hasFocus = true;
        if (self.callbacks.focus)
            self.callbacks.focus(true);
        return 0;
    case WM_KILLFOCUS:
        self.hasFocus = false;
        if (self.callbacks.focus)
            self.callbacks.focus(false);
        return 0;
    case WM_CLOSE:
        // Never ends the game here: the application decides what a close request does.
        if (self.callbacks.close)
            self.callbacks.close();
        return 0;
    case WM_DROPFILES:
        return 0;
    // Alt+Enter and Alt+F4 arrive as system keys and are handled by the input manager.
    default:
        // Everything not handled above goes to the application, whose result is returned; without
        // a callback the answer is 0.
        return self.callbacks.message ? self.callbacks.message(window, message, wParam, lParam) : 0;
    }
}

void GameWindow::Release()
{
    // Makes a repeated call harmless, as hwnd is cleared at the end.
    if (!hwnd)
        return;
    if (fullscreen)
        Platform::ShowCursor(true);
    // The context is released before it is deleted, and the window goes last because the context
    // calls are made through it. A failed release is reported, but the teardown continues.
    if (!hwnd->ReleaseGLContext())
        Platform::MessageBox(nullptr, "Release Of DC And RC Failed.", "SHUTDOWN ERROR", 0x40);
    hwnd->DeleteGLContext();
    Platform::Window::Destroy(hwnd);
    hwnd = nullptr;
    contextReady = false;
}
