// Frame cost of the fixture scene at 1600 x 900 and texture load time.
// Run under a display (xvfb-run -a build/bench/bench_graphics).
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "Engine/Graphics/Assets/DdsFile.h"
#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/Light.h"
#include "Engine/Graphics/Frame/ShadowMap.h"
#include "Engine/Platform/FileSystem.h"
#include "Engine/Platform/Window.h"
#include "tests/support/TestModels.h"

namespace
{
// Draws a small fixed scene in a real window and times whole frames and texture loading. TheScene
// builds one Scene on first use, and both benchmarks share its window and GL context. The
// constructor sets ok as its last step, so a window that fails to open leaves it false and the
// benchmarks skip with an error. The frame benchmark picks a shadow map size and then repeats
// Frame; the texture benchmark needs only the context and the working directory.
struct Scene
{
    std::unique_ptr<Model> cube, ground;
    LightData sun;
    bool ok = false;

    Scene()
    {
        // The game's folders are relative to the repository root.
        chdir(HW_SOURCE_DIR);
        GameWindow& w = GameWindow::Instance();
        w.minimiseOnFocusLoss = false;
        // Leaving here keeps the models null, so Frame must not be called unless ok is true.
        if (!w.Init(1600, 900, false))
            return;
        GraphicsSystem::Instance().Init();
        cube = TestModels::Cube();
        ground = TestModels::Ground();
        sun.type = 0;
        sun.isActive = true;
        sun.intensity = 1;
        sun.direction = Vec3(1, -1, 0);
        // The registry is given the address of sun, and the id used on the next line is read only
        // after this call.
        LightRegistry::Instance().CreateLight(&sun);
        LightRegistry::Instance().ValidateLightType(sun.id);
        LightRegistry::Instance().Upload();
        CameraBase* cam = CameraManager::Instance().GetActiveCamera();
        cam->position = Vec3(0, 6, 4);
        cam->pitch = 25;
        // Called after the position and pitch are set, so that the view takes in both.
        cam->UpdateView();
        ok = true;
    }

    void SetShadowSize(int size)
    {
        ShadowMap& sm = ShadowMap::Instance();
        // The target is made again only when the size changes or there is none yet; the area it
        // covers is set on each call.
        if (sm.mapSize != size || !sm.target)
        {
            sm.mapSize = size;
            sm.Init();
        }
        sm.centre = Vec3(-20, 20, -10);
        sm.halfWidth = sm.halfHeight = 20;
    }

    void Frame()
    {
        GraphicsSystem& gs = GraphicsSystem::Instance();
        gs.PushModel(TestModels::Item(ground.get(), {0, -0.5f, -10}, {40, 1, 40}, {0.8f, 0.8f, 0.8f, 1}));
        // Two rows of five cubes: cube 7 has column 2 and row 1, so it stands at x 0, z -14.
        for (int i = 0; i < 10; ++i)
            gs.PushModel(TestModels::Item(cube.get(), {float(i % 5) * 3 - 6, 2, -10 - float(i / 5) * 4}, {2, 2, 2},
                                          {0.8f, 0.2f, 0.2f, 1}));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        gs.Render();
        GameWindow::Instance().hwnd->SwapBuffers();
        // Waits for the GPU to finish, so a frame's time covers the drawing itself and not just
        // the handing over of commands.
        glFinish();
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void BM_FixtureFrame(benchmark::State& state)
{
    Scene& s = TheScene();
    if (!s.ok)
    {
        state.SkipWithError("no GL context");
        return;
    }
    // Any rebuilding of the shadow map happens here, before the timed loop.
    s.SetShadowSize(int(state.range(0)));
    s.Frame(); // warm-up
    for (auto _ : state)
        s.Frame();
    state.counters["FPS"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FixtureFrame)->Arg(8192)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_LoadAllTextures(benchmark::State& state)
{
    if (!TheScene().ok)
    {
        state.SkipWithError("no GL context");
        return;
    }
    std::vector<std::string> files;
    // The folders are searched once, before the timing, so the loop measures loading alone.
    for (const char* folder : {"Assets/Textures/", "Assets/LoadingScreen/", "Assets/Skyboxes/notstolen/"})
        for (const std::string& n : Platform::FindFileNames(folder, "*.dds"))
            files.push_back(folder + n);
    for (auto _ : state)
    {
        for (const std::string& f : files)
        {
            GLuint id = LoadDDS(f);
            benchmark::DoNotOptimize(id);
            // Deleted at once, so the textures of this loop never pile up in memory.
            glDeleteTextures(1, &id);
        }
        glFinish();
    }
    state.counters["files"] = double(files.size());
}
BENCHMARK(BM_LoadAllTextures)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
