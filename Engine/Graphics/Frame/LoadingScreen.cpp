/*
 * Runs the start-up screen as a phase machine: phases 0 to 2 each fade one splash image in and
 * out, phase 3 switches to the loading animation within one tick, and phase 4 keeps playing it.
 * LoadLoadingScreen arms the state, then DrawLoadingScreen polls the input, lets Tick advance and
 * queue sprites, and draws that queue to the window. Speed is counted in acted ticks, so a long
 * gap between calls slows the animation instead of skipping frames.
 */
#include "Engine/Graphics/Frame/LoadingScreen.h"

#include <cstdlib>

#include "Engine/Core/XMLHandle.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/SpriteRenderer.h"
#include "Engine/Platform/Window.h"
#include "Engine/Registration/AssetPaths.h"

LoadingScreen& LoadingScreen::Instance()
{
    static LoadingScreen instance;
    return instance;
}

bool LoadingScreen::Load(const std::string& folder)
{
    // Without a texture the frames are still added, with texture 0; only a failed XML open ends
    // the load, before any state changes here.
    GLuint* tex = TextureManager::Instance().GetOrLoad("Loading.dds", folder);
    XMLHandle root;
    if (!root.Open(folder + "Loading.xml", "", 1))
        return false;
    loaded = true;
    phase = 0;
    counter = 0;
    // The default time point means no tick has acted yet, so the first Tick runs without waiting
    // out the 0.1 s.
    lastTick = Clock::time_point{};
    SpriteSheetLibrary::Instance().AddFrames(root, tex ? *tex : 0);
    splash.SetAnimation("Splash_Logo");
    flavour.SetAnimation("LoadingScreenFlavour");
    GameWindow& w = GameWindow::Instance();
    item = UIDrawItem{};
    item.model = Mat4::Translation(0, 0, 0) * Mat4::Scale(w.scaleX * 1600.0f, w.scaleY * 900.0f, 1.0f);
    item.colour = Vec4(0, 0, 0, 1);
    item.tintFactor = 0.0f;
    item.depth = -1.0f;
    item.isText = false;
    item.animated = true;
    item.frameRect = Vec4(splash.uvOrigin.x, splash.uvOrigin.y, splash.uvSize.x, splash.uvSize.y);
    item.texture = splash.texture;
    return true;
}

void LoadingScreen::Submit(const UIDrawItem& it)
{
    SpriteRenderer::Instance().Push(it);
    ++submitted;
}

bool LoadingScreen::Tick(Clock::time_point now, bool skipPressed)
{
    if (!loaded)
        return false;
    if (lastTick != Clock::time_point{} && now - lastTick <= std::chrono::milliseconds(100))
        return false;
    submitted = 0;
    if (phase < 3 && skipPressed)
        phase = 3;
    lastTick = now;
    if (phase < 3)
    {
        // n starts at 1 and an image takes 50 acted ticks, at least 5 s: alpha climbs from 0.1 to
        // 0.9, holds at 1 for ticks 10 to 39, then falls, n = 45 giving 5.0 - 4.5 = 0.5.
        const int n = ++counter;
        if (n < 10)
            item.colour = Vec4(0, 0, 0, float(n) / 10.0f);
        else if (n < 40)
            item.colour = Vec4(0, 0, 0, 1);
        else if (n < 50)
            item.colour = Vec4(0, 0, 0, 5.0f - float(n) / 10.0f);
        else
        {
            item.colour = Vec4(0, 0, 0, 0);
            ++phase;
            splash.SetFrame(int(phase));
            item.frameRect = Vec4(splash.uvOrigin.x, splash.uvOrigin.y, splash.uvSize.x, splash.uvSize.y);
            item.texture = splash.texture;
            counter = 0;
        }
        Submit(item);
    }
    // Not an else of the block above, so the tick that ends the third image passes straight
    // through here. After a skip this tick submits nothing but still returns true, and a cleared
    // window is shown.
    if (phase == 3)
    {
        splash.SetAnimation("LoadingScreen");
        GameWindow& w = GameWindow::Instance();
        item.model = Mat4::Translation(w.scaleX * 0.0f, w.scaleY * -200.0f, 0) *
                     Mat4::Scale(w.scaleX * 640.0f, w.scaleY * 320.0f, 1.0f);
        item.colour = Vec4(0, 0, 0, 1);
        phase = 4;
    }
    else if (phase >= 4)
    {
        splash.Step(1);
        // The flavour sprite steps on every 31st tick, roughly every 3 s, while the splash sprite
        // steps on each one.
        if (++counter > 30)
        {
            flavour.Step(1);
            counter = 0;
        }
        UIDrawItem a = item;
        a.frameRect = Vec4(splash.uvOrigin.x, splash.uvOrigin.y, splash.uvSize.x, splash.uvSize.y);
        a.texture = splash.texture;
        a.depth = -0.9f;
        Submit(a);
        UIDrawItem b = item;
        b.frameRect = Vec4(flavour.uvOrigin.x, flavour.uvOrigin.y, flavour.uvSize.x, flavour.uvSize.y);
        b.texture = flavour.texture;
        b.depth = -1.0f;
        Submit(b);
    }
    return true;
}

void GraphicsSystem::LoadLoadingScreen()
{
    if (!GameWindow::Instance().contextReady)
        return;
    LoadingScreen::Instance().Load(LoadingScreenFolder);
}

void GraphicsSystem::DrawLoadingScreen()
{
    LoadingScreen& ls = LoadingScreen::Instance();
    if (!ls.loaded)
        return;
    const auto now = LoadingScreen::Clock::now();
    // The same test as in Tick, made earlier so that the pump also keeps to the 0.1 s pace.
    if (ls.lastTick != LoadingScreen::Clock::time_point{} && now - ls.lastTick <= std::chrono::milliseconds(100))
        return;
    if (ls.input.pump && ls.input.pump())
        std::_Exit(0); // quit during loading: nothing is running that needs shutting down
    if (!ls.Tick(now, ls.input.skipPressed && ls.input.skipPressed()))
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(clearColor.x, clearColor.y, clearColor.z, clearColor.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    SpriteRenderer::Instance().DrawAll();
    if (GameWindow::Instance().hwnd)
        GameWindow::Instance().hwnd->SwapBuffers();
}
