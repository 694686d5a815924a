// A frame of the "Interior" level under the real window at 1600 x 900 with
// the editor closed, and with it open showing every one of its windows (the
// editor's camera then shows the level, from where the game's looked at
// first); and the editor's part of a frame alone: its ImGui frame with every
// window, drawn over the picture.
//
//     LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_editor
#include <benchmark/benchmark.h>

#include "Editor/Editor.h"
#include "Editor/EditorDriver.h"
#include "Engine/Core/Application.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "bench/GameRun.h"

namespace
{
bool Start(benchmark::State& state)
{
    return GameRun::Start(state, {"editor_bench", "Interior", 10, [] { EditorDriver::Install(); }});
}

using GameRun::Frames;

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
