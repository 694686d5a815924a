#include "tests/support/GLContext.h"

#include <unistd.h>

#include "Engine/Core/Application.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/ShadowMap.h"
#include "Engine/Platform/Window.h"
#include "Game/GameSystems.h"

namespace GLContext
{
bool EnsureWindow()
{
    static const bool ok = [] {
        chdir(HW_SOURCE_DIR);
        Application::InstallCallbacks();
        GameWindow& w = GameWindow::Instance();
        w.minimiseOnFocusLoss = false;
        return w.Init(kWidth, kHeight, false);
    }();
    return ok;
}

bool EnsureGraphics()
{
    static const bool ok = [] {
        if (!EnsureWindow())
            return false;
        ShadowMap::Instance().mapSize = 1024; // the game's 8192 takes seconds per frame in software
        GraphicsSystem::Instance().Init();
        return true;
    }();
    return ok;
}

bool EnsureApplication()
{
    static const bool ok = [] {
        ShadowMap::Instance().mapSize = 1024;
        GameWindow::Instance().minimiseOnFocusLoss = false;
        GameSystems::Install();
        return Application::Instance().Init();
    }();
    return ok;
}

void Unthrottle()
{
    // The game holds every swap to the display's refresh (or paces itself
    // where the display cannot); a test that steps its own clock only runs
    // slower for it.
    if (Platform::Window* window = GameWindow::Instance().hwnd)
        window->SetSwapInterval(0);
}
} // namespace GLContext
