#pragma once

#include <string>
#include <vector>

class Level;
struct PauseEvent;

// What a tool drawn over the game adds to the frame (the editor installs
// them); a null hook does nothing.
struct ApplicationHooks
{
    // The current level was replaced, before the new one's load hooks run.
    void (*currentLevelChanged)(Level* level) = nullptr;
    // After the game's picture is drawn, before it is shown.
    void (*drawOverlay)() = nullptr;
    // First thing at shutdown, while the window and its context exist.
    void (*shutdown)() = nullptr;
    // True while the tool has the keyboard and mouse: the game then reads
    // them as a pad at rest (a connected pad still plays).
    bool (*holdsKeyboardAndMouse)() = nullptr;
};

// The game's systems as the application starts and runs them. The game
// installs them before Init (the program's entry and the tests' fixtures
// call the game's one installer), so the application names nothing of the
// game; a null hook does nothing.
struct GameHooks
{
    // Start-up, after the audio and before the factory: the game's databases.
    void (*loadDatabases)() = nullptr;
    // Start-up, after the menus: what the game needs before its first level.
    void (*systemsReady)() = nullptr;
    // A level was built to become current: its dialogue and shop screens bind.
    void (*levelBuilt)() = nullptr;
    // Every frame after it is drawn, before it is shown: the dialogue step
    // and the tutorial checks.
    void (*frameDrawn)() = nullptr;
};

// The program's spine: start-up, the frame loop with its level change and
// lifecycle pass, pause handling and shutdown. Main thread only.
class Application
{
public:
    static Application& Instance();

    bool Init(); // false when the window or its GL context could not be made
    // Connects the window, the loading screen and the cameras to the input
    // manager, the pause event and the menus (the first step of Init; tests
    // that drive those pieces without the application call it themselves).
    static void InstallCallbacks();
    void Run();
    void Shutdown();

    // The three pieces of Run, public so that tools and tests can drive the
    // loop frame by frame: BeginRun starts the current level, RunFrame runs
    // one frame (level change included), EndRun stops and unloads the level.
    void BeginRun();
    void RunFrame();
    void EndRun();
    // Step 1 of a frame: the pending level replaces the current one.
    void PerformLevelChange();

    // Requests `level` to become current at the top of the next frame. A
    // level that was pending and is replaced is destroyed here.
    void SetPendingLevel(Level* level);

    static void OnPause(const PauseEvent& event);
    void SetPaused(bool paused);

    void BuildLevelList();

    // Reads Config/Config.xml; missing values keep their defaults.
    struct Config
    {
        // A size given in the file is clamped to this range on read.
        static constexpr int MinWindowSize = 64;
        static constexpr int MaxWindowSize = 16384;
        int width = 0;
        int height = 0;
        bool fullscreen = false;
        std::string startLevel;
    };
    static Config ReadConfig();

    // Builds a level by name from its level file, unstarted (a missing file
    // gives a level without scenes).
    static Level* BuildLevel(const std::string& name);

    static inline ApplicationHooks hooks;
    static inline GameHooks game;

    int m_state = 0; // 0 quit, 1 running
    Level* m_currentLevel = nullptr;
    Level* m_pendingLevel = nullptr;
    bool m_changeLevel = false;
    std::vector<std::string> m_levelNames;

private:
    Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    void LifecyclePass();
    void UpdateAudio();

    bool m_pauseSubscribed = false;
};
