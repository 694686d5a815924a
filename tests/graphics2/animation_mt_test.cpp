/*
 * Runs animation, sprite and model-loading code from several threads and checks the state left
 * behind. Each test lets its threads finish, by join or by stopping the dispatcher, before it
 * reads the results. The model registry, the sprite list and the dispatcher are singletons, so
 * whatever one test leaves in them is there for the next.
 */
#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

#include "Engine/Core/Dispatcher.h"
#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Assets/ModelManager.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/SpriteRenderer.h"
#include "tests/support/TempFolder.h"

#include "Fixtures.h"

namespace
{
const std::string kAnimations =
    "Animations: <2>\n"
    "Animation Name: A 10 24\nNodeAnimations: <1>\nChannel Node: B 0 0\n"
    "VectorKeys: <2>\n( 0 ) ( 0 0 0 ) )\n( 10 ) ( 2 0 0 ) )\nVectorKeys: <0>\nQuatKeys: <0>\n"
    "Animation Name: B 10 24\nNodeAnimations: <1>\nChannel Node: B 0 0\n"
    "VectorKeys: <2>\n( 0 ) ( 0 4 0 ) )\n( 10 ) ( 0 8 0 ) )\nVectorKeys: <0>\nQuatKeys: <0>\n";

TEST(AnimationJob, ScriptRequestsDuringTheJobAreSafe)
{
    auto model = std::make_unique<Model>();
    model->LoadFromText(OneBoneModel(kAnimations));
    GraphicsSystem::Instance().models["Race.lmf"] = std::move(model);
    TestEntity e;
    ModelRenderer* r = e.entity->AddComponent<ModelRenderer>();
    r->SetModel("Race.lmf");
    r->Start();

    std::atomic<bool> done{false};
    // The job advances the animation without a break, so the requests below land at arbitrary
    // points of an update.
    std::thread job([&] {
        while (!done.load())
            r->UpdateAnimation(0.01f);
    });
    const char* names[] = {"A", "B", "Missing"};
    // Three names against four speeds run through all twelve pairs, speed 0 and an unknown name
    // included. The last request, i = 2999, is "Missing", and the final update must still leave
    // index 0 or 1 current.
    for (int i = 0; i < 3000; ++i)
    {
        r->PlayAnimation(names[i % 3]);
        r->SetSpeed(float(i % 4));
        (void)r->GetAnimationName();
    }
    done = true;
    job.join();
    r->UpdateAnimation(1.0f);
    EXPECT_GE(r->currentAnimation, 0);
    EXPECT_LT(r->currentAnimation, 2);
    EXPECT_EQ(r->boneMatrices.size(), 1u);
    GraphicsSystem::Instance().models.erase("Race.lmf");
}

TEST(SpriteList, PushesFromManyThreadsAreAllTaken)
{
    // Items left by earlier tests would add to the count, so the list is emptied first.
    UIDrawItem item;
    while (SpriteRenderer::Instance().PopItem(item))
    {}
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i)
            {
                UIDrawItem u;
                u.depth = float(t);
                SpriteRenderer::Instance().Push(u);
            }
        });
    for (auto& th : threads)
        th.join();
    int n = 0;
    while (SpriteRenderer::Instance().PopItem(item))
        ++n;
    EXPECT_EQ(n, 2000);
}
} // namespace

namespace
{
TEST(ModelLoading, FoldersParseOnTheWorkers)
{
    namespace fs = std::filesystem;
    TempFolder dir("graphics2_mt");
    const std::string text = OneBoneModel(kAnimations);
    for (int i = 0; i < 12; ++i)
    {
        fs::create_directories(dir / "Assets/Models" / ("M" + std::to_string(i)));
        std::ofstream(dir / "Assets/Models" / ("M" + std::to_string(i)) / ("Model" + std::to_string(i) + ".lmf"))
            << text;
    }
    // ParseAll takes no path and finds the files through the working directory. That is restored
    // before the checks, because a failed ASSERT leaves the function at once.
    const fs::path old = fs::current_path();
    fs::current_path(dir.Path());
    Dispatcher::Instance().Init(3);
    ModelManager::Instance().ParseAll();
    Dispatcher::Instance().Stop();
    fs::current_path(old);
    for (int i = 0; i < 12; ++i)
    {
        // The key is the file name alone: M3/Model3.lmf is found as "Model3.lmf".
        Model* m = GraphicsSystem::Instance().FindModel("Model" + std::to_string(i) + ".lmf");
        ASSERT_NE(m, nullptr) << i;
        EXPECT_EQ(m->animations.size(), 2u);
        EXPECT_TRUE(m->loadError.empty());
    }
}
} // namespace
