/*
 * Runs the program from start-up to exit: Init brings up the window and the engine systems in
 * order of need, Run starts the current level and repeats RunFrame until input reports a quit, and
 * Shutdown takes everything down. A level change is deferred: SetPendingLevel only stores the next
 * level, and PerformLevelChange swaps it in at the top of a frame, before any update walks the old
 * one. Losing the window focus dispatches a PauseEvent, which OnPause turns into a visible menu
 * and a paused clock, level, gamepad and audio group.
 */
#include "Engine/Core/Application.h"

#include <GL/glew.h>
#include <algorithm>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/EventHandler.h"
#include "Engine/Core/Events.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/ProfilerData.h"
#include "Engine/Core/UpdateOrder.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Graphics/Assets/FontManager.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/CameraBase.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/LoadingScreen.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Input/MenuManager.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Platform/FileSystem.h"
#include "Engine/Platform/Messages.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Platform/Window.h"
#include "Engine/Registration/AssetPaths.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Engine/Scripts/Menus/PauseBehaviour.h"

namespace
{
bool HasContext()
{
    return GameWindow::Instance().contextReady;
}

// ---- What the window, the loading screen and the cameras hand on ----

void Pause()
{
    EventHandler<PauseEvent>::Instance().Dispatch(true);
}

void WindowFocus(bool focus)
{
    InputManager::Instance().focus = focus;
    // Only losing the focus pauses. Getting it back changes nothing here, so the game stays paused
    // until something else resumes it.
    if (!focus)
        Pause();
}

// The close button and Alt+F4 never end the game at once: the pause menu
// (or the main menu's quit question) asks.
void WindowClose()
{
    PauseBehaviour::OnCloseRequest();
}

Platform::LRESULT WindowMessage(Platform::HWND window, Platform::UINT message, Platform::WPARAM wParam,
                                Platform::LPARAM lParam)
{
    return InputManager::Instance().HandleMessage(window, message, wParam, lParam);
}

bool PumpInput()
{
    return InputManager::Instance().Update();
}

bool LoadingSkipPressed()
{
    InputManager& in = InputManager::Instance();
    const auto& pad = in.gamepad.buttons;
    const auto& keys = in.keyStates;
    auto pressed = [](std::uint8_t s) { return s == ButtonState::Pressed; };
    return pressed(pad[PadButton::A]) || pressed(pad[PadButton::Start]) || pressed(keys[0x1B]) || pressed(keys[0x20]) ||
           pressed(keys[0x0D]) || pressed(keys[0x01]) || pressed(keys[0x02]);
}
} // namespace

Application& Application::Instance()
{
    static Application instance;
    return instance;
}

Application::Config Application::ReadConfig()
{
    Config config;
    XMLHandle file;
    // A missing file is no failure: the defaults of Config apply and start-up goes on.
    if (!file.Open(std::string(ConfigFolder) + "Config.xml", "Config", XMLFlags::Read))
    {
        HW_LOG("Config/Config.xml not found: using the default configuration");
        return config;
    }
    // A malformed file is reported by the XML layer; what parsed is used.
    pugi::xml_node root = file.node;
    pugi::xml_node windows = root.child("Windows");
    // Sizes are clamped where they are read: the window code centres and
    // scales with them, and an extreme value would overflow its arithmetic.
    std::string clamped;
    // A missing or empty value keeps the default. The number is read as long long so that one too
    // large for int, such as 3000000000, is still seen at its true size and clamped to
    // MaxWindowSize instead of wrapping.
    auto readSize = [&](const char* name, int& out) {
        pugi::xml_attribute a = windows.child(name).attribute("Value");
        if (!a || !*a.value())
            return;
        const long long value = a.as_llong();
        out = static_cast<int>(std::clamp<long long>(value, Config::MinWindowSize, Config::MaxWindowSize));
        if (out != value)
            clamped += std::string(" ") + name + "=\"" + a.value() + "\" uses " + std::to_string(out) + ";";
    };
    readSize("Window_Width", config.width);
    readSize("Window_Height", config.height);
    if (!clamped.empty())
        HW_LOG("Config/Config.xml: window sizes outside " + std::to_string(Config::MinWindowSize) + " to " +
               std::to_string(Config::MaxWindowSize) + " are clamped:" + clamped);
    pugi::xml_attribute fs = windows.child("Fullscreen").attribute("Value");
    if (fs && *fs.value())
        config.fullscreen = fs.as_bool();
    // An empty attribute is taken as well, unlike the values above: it clears the start level, and
    // Init then builds none.
    pugi::xml_attribute start = root.child("Game").attribute("StartLevel");
    if (start)
        config.startLevel = start.value();
    return config;
}

Level* Application::BuildLevel(const std::string& name)
{
    XMLHandle file;
    const std::string path = LevelsFolder + name + FileExtension;
    const bool opened = file.Open(path, "Level", XMLFlags::Read);
    if (!opened)
        HW_LOG("Level file not found: " + path);
    // Created even when the file is missing; such a level carries the name but gets no scenes
    // loaded.
    Level* level = Level::Create(name);
    if (opened)
        level->LoadScenes(file);
    return level;
}

void Application::SetPendingLevel(Level* level)
{
    // Setting the same level twice must stop here, or the code below would destroy it and then
    // store the freed pointer.
    if (level == m_pendingLevel)
        return;
    // A pending level that is replaced before it became current is never
    // used again: free it (its entities never started).
    if (m_pendingLevel && m_pendingLevel != m_currentLevel)
        m_pendingLevel->Destroy();
    m_pendingLevel = level;
    // The flag, not the pointer, requests the change, so a null level can be requested too: it
    // ends the current level without a successor.
    m_changeLevel = true;
}

void Application::BuildLevelList()
{
    for (const std::string& file : Platform::FindFileNames(LevelsFolder + "*.xml"))
    {
        // Skips names starting with a dot, names without an extension and the level list itself,
        // which is no level.
        if (file.empty() || file[0] == '.' || file.find('.') == std::string::npos ||
            file.find("LevelList") != std::string::npos)
            continue;
        // Cuts the four characters of the extension: "Caves.xml" has nine and leaves "Caves".
        m_levelNames.push_back(file.size() < 4 ? file : file.substr(0, file.size() - 4));
    }
}

void Application::InstallCallbacks()
{
    GameWindow::Instance().callbacks = {&WindowMessage, &WindowFocus, &WindowClose};
    LoadingScreen::Instance().input = {&PumpInput, &LoadingSkipPressed};
    // Each lambda asks the input manager when called, so the cameras read the state of that moment
    // and not a copy from start-up.
    CameraBase::inputSource = {
        [] { return &InputManager::Instance(); },
        [](int virtualKey) { return int(InputManager::Instance().keyStates[size_t(virtualKey)]); },
        [] { return InputManager::Instance().mouseWheel; }};
}

bool Application::Init()
{
    // Comes before the window is created and the loading screen is loaded, so both find their
    // callbacks already set.
    InstallCallbacks();
    const Config config = ReadConfig();
    // Without a window and GL context nothing after this can work; the
    // window has already printed why.
    if (!GameWindow::Instance().Init(config.width, config.height, config.fullscreen))
        return false;
    // The workers must run before BeginInit below, which queues the sound decoding on them.
    Dispatcher::Instance().Init();
    InputManager::Instance().LoadKeyBindings();
    GraphicsSystem& graphics = GraphicsSystem::Instance();
    graphics.LoadLoadingScreen();
    BuildLevelList();
    // An unnamed level stands in as current, because BeginRun does nothing without one. A start
    // level is only pending at the end of Init and replaces it in the first frame.
    m_currentLevel = Level::Create("");
    // The sounds decode on the workers while the renderer loads.
    AudioManager::Instance().BeginInit();
    graphics.Init();
    // Has to finish before any level is built: SoundComponent::Load looks its file names up among
    // the loaded sounds and marks those it can't find as missing.
    AudioManager::Instance().FinishInit();
    if (game.loadDatabases)
        game.loadDatabases();
    Factory::Instance().Init();
    TagRegistry::Instance().Load();
    PhysicsWorld::Instance().Init();
    ScriptRegistry::RegisterAll();
    ResourceManager::Instance();
    FontManager::Instance().LoadFolder(); // already loaded by the renderer: a no-op then
    MenuManager::Instance().Init();
    if (game.systemsReady)
        game.systemsReady();
    graphics.ready = true;
    if (Platform::Window* window = GameWindow::Instance().hwnd)
        window->SetStyle(Platform::WS_OVERLAPPEDWINDOW | Platform::WS_VISIBLE);
    if (!config.startLevel.empty())
    {
        SetPendingLevel(BuildLevel(config.startLevel));
        // The start level's screens are bound as for any other level change.
        if (game.levelBuilt)
            game.levelBuilt();
    }
    Platform::ShowCursor(false);
    // Subscribed only after the tags are loaded and the scripts registered, since OnPause looks up
    // its tag and script id once, on the first event, and keeps them. The flag lets Shutdown skip
    // the unsubscribing if Init returned early.
    EventHandler<PauseEvent>::Instance().Subscribe(&Application::OnPause);
    m_pauseSubscribed = true;
    return true;
}

void Application::Run()
{
    BeginRun();
    while (m_state != 0)
        RunFrame();
    EndRun();
}

void Application::BeginRun()
{
    // Without a level m_state isn't set to 1 here, so this call doesn't start the loop.
    if (!m_currentLevel)
        return;
    m_state = 1;
    m_currentLevel->OnLoad();
    m_currentLevel->Start();
}

void Application::PerformLevelChange()
{
    if (!m_changeLevel)
        return;
    // The old level is stopped, unloaded and freed before the next one loads, so the two are never
    // active together.
    if (m_currentLevel)
    {
        m_currentLevel->Stop();
        m_currentLevel->Unload();
        m_currentLevel->Destroy();
    }
    m_currentLevel = m_pendingLevel;
    // Both are reset before OnLoad and Start run. A hook that asks for another level from there
    // thus leaves a fresh request, carried out at the top of the next frame, which resetting
    // afterwards would lose.
    m_pendingLevel = nullptr;
    m_changeLevel = false;
    // Called for a null level too, and before the new level loads.
    if (hooks.currentLevelChanged)
        hooks.currentLevelChanged(m_currentLevel);
    if (!m_currentLevel)
        return;
    m_currentLevel->OnLoad();
    m_currentLevel->Start();
    // Sent last, so subscribers find the new level already started.
    EventHandler<LevelChange>::Instance().Dispatch(LevelChange(m_currentLevel->name));
}

void Application::RunFrame()
{
    // Done before anything else in the frame, while no update or render pass is using the level
    // that may be freed.
    PerformLevelChange();
    FrameClock& clock = FrameClock::Instance();
    clock.BeginFrame();
    InputManager& input = InputManager::Instance();
    // True means quit. The frame ends without update or drawing, but EndFrame still runs to match
    // BeginFrame.
    if (input.Update())
    {
        m_state = 0;
        clock.EndFrame();
        return;
    }
    // The input manager still tracks the keys and the mouse (the tool reads
    // them there); what the game reads of them stays at rest.
    if (hooks.holdsKeyboardAndMouse && hooks.holdsKeyboardAndMouse() && input.padMode == 0)
        input.gamepad.Clear();
    GraphicsSystem& graphics = GraphicsSystem::Instance();
    if (HasContext())
    {
        glClearColor(graphics.clearColor.x, graphics.clearColor.y, graphics.clearColor.z, graphics.clearColor.w);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // The editor's performance plot shows these phases of the frame.
    static ProfilerData::Series& updateSeries = ProfilerData::Instance().GetSeries("Update");
    static ProfilerData::Series& lifecycleSeries = ProfilerData::Instance().GetSeries("Lifecycle");
    static ProfilerData::Series& renderSeries = ProfilerData::Instance().GetSeries("Render");
    static ProfilerData::Series& frameSeries = ProfilerData::Instance().GetSeries("Frame");
    {
        // Times the enclosing block: the measurement ends when the scope object is destroyed at
        // the closing brace.
        ProfileScope timed(updateSeries);
        if (m_currentLevel)
            m_currentLevel->CallUpdateHooks();
        // The level's own hooks above run in either case; a pause only selects a different pass
        // over the active scenes.
        if (clock.m_paused)
            UpdateOrderDetails::PausedUpdate(ActiveSceneList::Instance());
        else
            UpdateOrderDetails::Update(ActiveSceneList::Instance());
    }
    {
        ProfileScope timed(lifecycleSeries);
        LifecyclePass();
    }
    // Follows the update and lifecycle passes, so an ended channel whose last handle was dropped
    // in them can be freed in this same frame.
    UpdateAudio();
    // A quit signal taken during the frame ends the loop at the next pump:
    // what is left of this frame is never seen, so it is not drawn.
    const bool drawn = HasContext() && !Platform::QuitSignalPending();
    if (drawn)
    {
        ProfileScope timed(renderSeries);
        graphics.UpdateCamera();
        graphics.Render();
        // Drawn after the scene and before the buffers are swapped, so the overlay lies on top of
        // the same image.
        if (hooks.drawOverlay)
            hooks.drawOverlay();
    }
    // Called every frame that gets this far, even if nothing was drawn.
    if (game.frameDrawn)
        game.frameDrawn();
    if (drawn)
        if (Platform::Window* window = GameWindow::Instance().hwnd)
            window->SwapBuffers();
    clock.EndFrame();
    ProfilerData::Record(frameSeries, static_cast<float>(clock.m_dt));
}

void Application::EndRun()
{
    if (!m_currentLevel)
        return;
    // Only stops and unloads. The level object stays current, and Shutdown destroys it later.
    m_currentLevel->Stop();
    m_currentLevel->Unload();
}

void Application::LifecyclePass()
{
    if (m_currentLevel)
        m_currentLevel->ProcessLifecycle();
}

void Application::UpdateAudio()
{
    AudioManager::Instance().Update();
}

void Application::OnPause(const PauseEvent& event)
{
    static const std::int32_t pauseTag = TagRegistry::Instance().GetTagIndex("PauseMenu");
    static const int pauseScript = ScriptRegistry::GetID(TypeName<PauseBehaviour>());
    Entity* menu = TagRegistry::Instance().FindFirst(pauseTag).Get<Entity>();
    // Without an entity tagged as pause menu the event is dropped before SetPaused, so the game
    // runs on: a pause with no menu to leave it would have no visible way out.
    if (!menu)
        return;
    if (ScriptComponent* scripts = menu->GetComponent<ScriptComponent>())
        if (auto* pause = dynamic_cast<PauseBehaviour*>(scripts->GetScriptByID(pauseScript)))
            pause->SetVisible(event.paused);
    // Reached even if the menu carries no pause script; the game is then paused without the menu
    // being shown by this call.
    Instance().SetPaused(event.paused);
}

void Application::SetPaused(bool paused)
{
    // RunFrame reads this flag to choose between the paused and the normal update.
    FrameClock::Instance().m_paused = paused;
    if (m_currentLevel)
        m_currentLevel->paused = paused;
    InputManager& input = InputManager::Instance();
    // Resuming sets the motors to the speeds held in the gamepad's fields, so a rumble can carry
    // on after the pause.
    if (paused)
        input.gamepad.StopVibration();
    else
        input.gamepad.SetVibration(input.gamepad.leftMotorSpeed, input.gamepad.rightMotorSpeed);
    // Group 5 is AudioGroup::GameAudio; this call leaves the other groups, such as music and
    // interface, alone.
    AudioManager::Instance().SetGroupPaused(5, paused);
}

void Application::Shutdown()
{
    // Goes first, while the systems and the level still exist for the hook to use.
    if (hooks.shutdown)
        hooks.shutdown();
    if (m_pauseSubscribed)
        EventHandler<PauseEvent>::Instance().Unsubscribe(&Application::OnPause);
    m_pauseSubscribed = false;
    Platform::ShowCursor(true);
    MenuManager::Instance().Shutdown();
    TagRegistry::Instance().Save();
    InputManager::Instance().SaveKeyBindings();
    PhysicsWorld::Instance().Shutdown();
    // From here on sound handles are inert, so the components destroyed with the levels below can
    // release theirs without touching a channel that is gone.
    AudioManager::Instance().Shutdown();
    Factory::Instance().Clear();
    if (m_currentLevel)
        m_currentLevel->Destroy();
    // The pending level may be the current one, which must not be destroyed twice.
    if (m_pendingLevel && m_pendingLevel != m_currentLevel)
        m_pendingLevel->Destroy();
    // Cleared so that a second call finds no level to destroy.
    m_currentLevel = nullptr;
    m_pendingLevel = nullptr;
    m_changeLevel = false;
    // Textures belong to the GL context, so they are released before the window is.
    if (HasContext())
        GraphicsSystem::Instance().ReleaseTextures();
    GameWindow::Instance().Release();
    Dispatcher::Instance().Stop();
    Platform::PostQuitMessage(0);
}
