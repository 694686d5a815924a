#include "Engine/Platform/Platform.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Engine/Platform/XInput.h"

namespace Platform
{

namespace
{
bool g_initialised = false;
}

bool Init(unsigned subsystems)
{
    // Closing the window is a request the game answers itself, never a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Our own handlers turn SIGINT/SIGTERM into the quit message.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window procedure decides what focus loss does.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    InstallSignalHandlers();

    Uint32 flags = SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (subsystems & INIT_VIDEO)
        flags |= SDL_INIT_VIDEO;
    if (SDL_InitSubSystem(flags) != 0)
    {
        std::fprintf(stderr, "Platform::Init: SDL could not start: %s\n", SDL_GetError());
        return false;
    }
    if (subsystems & INIT_GAMECONTROLLER)
    {
        // No pad support just means no pad is ever connected.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            std::fprintf(stderr, "Platform::Init: no game controller support: %s\n", SDL_GetError());
    }
    g_initialised = true;
    return true;
}

void Shutdown()
{
    if (!g_initialised)
        return;
    CloseGamepads();
    SDL_Quit();
    g_initialised = false;
}

bool IsInitialised()
{
    return g_initialised;
}

bool HasDisplay()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
    }
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    text = text ? text : "";
    caption = caption ? caption : "";
    // Always on standard error as well, so unattended runs keep the text.
    std::fprintf(stderr, "%s: %s\n", caption, text);
    const char* off = std::getenv("HEARTHWICK_NO_MESSAGEBOX");
    if (!HasDisplay() || (off && *off && std::strcmp(off, "0") != 0))
        return IDOK;
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if ((type & 0xF0) == MB_ICONERROR)
        flags = SDL_MESSAGEBOX_ERROR;
    else if ((type & 0xF0) == MB_ICONWARNING)
        flags = SDL_MESSAGEBOX_WARNING;
    (void)owner; // owned boxes are modal to a window that may be mid-teardown
    SDL_ShowSimpleMessageBox(flags, caption, text, nullptr);
    return IDOK;
}

} // namespace Platform
