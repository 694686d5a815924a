// A frame of the "Interior" level under the real window at 1600 x 900 with
// the editor closed, and with it open showing every one of its windows (the
// editor's camera then shows the level, from where the game's looked at
// first); and the editor's part of a frame alone: its ImGui frame with every
// window, drawn over the picture.
//
//     LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_editor
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "Editor/Editor.h"
#include "Editor/EditorDriver.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "tests/support/GameFolder.h"

namespace
{
// Game time advances a 60th of a second a frame, whatever the frame costs.
std::int64_t SteppedTime()
{
    static std::int64_t now = 0;
    return now += 1000000000 / 60;
}

struct Game
{
    GameFolder folder{"editor_bench"};
    bool started = false;

    Game()
    {
        folder.Configure("Interior", 1600, 900);
        FrameClock::timeSource = &SteppedTime;
        GameWindow::Instance().minimiseOnFocusLoss = false;
        EditorDriver::Install();
        started = Application::Instance().Init();
        if (!started)
            return;
        Application::Instance().BeginRun();
        for (int i = 0; i < 10; ++i)
            Application::Instance().RunFrame();
    }
    ~Game()
    {
        if (!started)
            return;
        Application::Instance().EndRun();
        Application::Instance().Shutdown();
    }
};

std::unique_ptr<Game>& TheGame()
{
    static std::unique_ptr<Game> game;
    return game;
}

bool Start(benchmark::State& state)
{
    if (!TheGame())
    {
        TheGame() = std::make_unique<Game>();
        // Shut down before the engine's singletons, made during start-up, go.
        std::atexit([] { TheGame().reset(); });
    }
    if (!TheGame()->started)
        state.SkipWithError("no window or GL context");
    return TheGame()->started;
}

void Frames(benchmark::State& state)
{
    Application& app = Application::Instance();
    for (auto _ : state)
        app.RunFrame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_InteriorFrameEditorClosed(benchmark::State& state)
{
    if (!Start(state))
        return;
    EditorDriver::Instance().Close();
    Frames(state);
}
BENCHMARK(BM_InteriorFrameEditorClosed)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// Opens the editor with every window shown and the level's first entity selected.
int OpenAllWindows()
{
    EditorDriver::Instance().Open();
    Editor& editor = Editor::Instance();
    int shown = 0;
    for (int slot = 0; slot < Editor::WindowCount; ++slot)
        if (EWindow* window = editor.Window(slot))
        {
            window->open = true;
            ++shown;
        }
    // Something to inspect: the first entity of the level.
    if (Level* level = Application::Instance().m_currentLevel)
        for (Scene& scene : level->scenes)
            if (!scene.entities.empty())
            {
                editor.Select(scene.entities.begin()->second.handle);
                break;
            }
    Application::Instance().RunFrame(); // the windows' first layout
    return shown;
}

void BM_InteriorFrameEditorOpenAllWindows(benchmark::State& state)
{
    if (!Start(state))
        return;
    state.counters["windows"] = OpenAllWindows();
    Frames(state);
    EditorDriver::Instance().Close();
}
BENCHMARK(BM_InteriorFrameEditorOpenAllWindows)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_EditorPartOfAFrameAllWindows(benchmark::State& state)
{
    if (!Start(state))
        return;
    state.counters["windows"] = OpenAllWindows();
    EditorDriver& driver = EditorDriver::Instance();
    for (auto _ : state)
        driver.Overlay();
    driver.Close();
}
BENCHMARK(BM_EditorPartOfAFrameAllWindows)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
} // namespace
