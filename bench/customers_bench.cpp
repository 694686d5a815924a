// One running frame of the town with 12 customers walking between the
// counters, the seats and the benches: the script passes alone (early update
// on the workers, state machines on the main thread) and the whole frame, on
// one worker and on every hardware thread. The town is the shipped "Exterior"
// level at restoration stage 5 (a quota of 12) when it is there, else one
// built in code around the shipped walker archetype and customer graph; the
// label says which.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <thread>

#include "Engine/Core/Application.h"
#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/UpdateOrder.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Engine/Scripts/NPC/BenchBehaviour.h"
#include "Engine/Scripts/NPC/CustomerAI.h"
#include "Engine/Scripts/Shop/SeatBehaviour.h"
#include "Engine/Scripts/Shop/ShopQueueBehaviour.h"
#include "Game/AIPreferences.h"
#include "Game/GameController.h"
#include "Game/NPCManager.h"

namespace
{
constexpr double Step = 1.0 / 60.0;

struct Town
{
    Town()
    {
        static const bool loaded = [] {
            ScriptRegistry::RegisterAll();
            Factory::Instance().RegisterComponents();
            // The shipped archetypes and, with the first customer, the graph.
            std::filesystem::current_path(HW_SOURCE_DIR);
            Factory::Instance().LoadArchetypes();
            return true;
        }();
        (void)loaded;
        GameController& game = GameController::Instance();
        game.hour = 12;
        game.pendingTownLevel = 5; // a quota of 12, benches in use
        UserRecipe dish;
        dish.Price = 10;
        dish.Time = 3.0f;
        game.UserRecipes[1] = dish;
        game.ShopRecipeList = {1};
        for (CustomerPreference& type : AIPreferences::Instance().entries)
            type.ranking = {{1, 0.0f}};

        if (LoadExterior())
        {
            shipped = true;
            WarmUp();
            return;
        }
        level = Level::Create("Exterior");
        Application::Instance().m_currentLevel = level;
        Scene* scene = level->AddScene("Scn1");
        auto put = [&](const char* name, const Vec3& p) {
            Entity* e = scene->CreateEntity().Get<Entity>();
            e->scene = scene;
            e->name = name;
            e->AddComponent<Transform>()->trans_ = p;
            return e;
        };
        for (float x : {900.0f, 600.0f})
        {
            auto* queue = static_cast<ShopQueueBehaviour*>(
                put("Counter", Vec3(x, 100, 3800))->AddComponent<ScriptComponent>()->AddScript("ShopQueueBehaviour"));
            queue->Support = Vec3(x, 100, 3800);
            queue->EndPos = Vec3(x, 100, 3500);
            queue->StartPos = Vec3(x, 100, 3200);
            queue->MaxCount = 3.0f;
        }
        for (int i = 0; i < 4; ++i)
        {
            auto* seat = static_cast<SeatBehaviour*>(put("Seat", Vec3(400.0f + 60.0f * i, 80, 2500))
                                                         ->AddComponent<ScriptComponent>()
                                                         ->AddScript("SeatBehaviour"));
            seat->direction = Vec3(1, 0, 0);
        }
        for (const Vec3& p : {Vec3(-1000, 55, 1700), Vec3(-1350, 55, 150)})
            put("Bench", p)->AddComponent<ScriptComponent>()->AddScript("BenchBehaviour");
        game.playerRef = put("Player", Vec3(1000, 143, 3000))->GetHandle();
        // No quota while the level starts: its start hook spawns none, the
        // twelve below are the whole crowd.
        NPCManager& npcs = NPCManager::Instance();
        npcs.customers.clear();
        npcs.outsideCount = 0;
        npcs.dailyQuota = 0;
        level->Start();
        npcs.dailyQuota = 12;
        for (int i = 0; i < 12; ++i)
        {
            Entity* e = Factory::Instance().CreateFromArchetype("PatrolNPC", *scene).Get<Entity>();
            e->GetComponent<Transform>()->trans_ = Vec3(300.0f + 150.0f * (i % 4), 143, 2000.0f + 600.0f * (i / 4));
            e->GetComponent<ScriptComponent>()->GetScript<CustomerAI>()->activeCustomer = true;
            e->StartComponents();
        }
        level->ProcessLifecycle();
        WarmUp();
    }
    // The shipped level, whose start spawns the quota's customers.
    bool LoadExterior()
    {
        XMLHandle file;
        if (!file.Open("Data/Levels/Exterior.xml", "Level", XMLFlags::Read))
            return false;
        GameController::Instance().pendingTownLevel = 5;
        NPCManager& npcs = NPCManager::Instance();
        npcs.customers.clear();
        npcs.ResetDay();
        level = Level::Create("Exterior");
        level->LoadScenes(file);
        Application::Instance().m_currentLevel = level;
        level->Start();
        level->ProcessLifecycle();
        return true;
    }
    // Ten seconds on: the crowd spreads over queueing, eating and strolling.
    void WarmUp()
    {
        for (int frame = 0; frame < 600; ++frame)
            Frame();
    }
    ~Town()
    {
        level->Stop();
        level->Destroy();
        Application::Instance().m_currentLevel = nullptr;
        NPCManager::Instance().customers.clear();
    }
    static void Tick()
    {
        FrameClock& clock = FrameClock::Instance();
        clock.m_scaledDt = Step;
        clock.m_scaledTime += Step;
        UpdateOrderDetails::TimeStep = Step;
    }
    void Frame()
    {
        Tick();
        UpdateOrderDetails::Update(ActiveSceneList::Instance());
        level->ProcessLifecycle();
    }
    // Customers the NPC manager counts, and those walking to a waypoint.
    void Count(benchmark::State& state) const
    {
        int walking = 0;
        for (const CustomerAI* c : NPCManager::Instance().customers)
            walking += c->waypoints.empty() ? 0 : 1;
        state.counters["customers"] = static_cast<double>(NPCManager::Instance().customers.size());
        state.counters["walking"] = walking;
    }
    const char* Label() const { return shipped ? "Exterior" : "town built in code"; }

    Level* level = nullptr;
    bool shipped = false;
};

unsigned Threads(const benchmark::State& state)
{
    const unsigned threads = static_cast<unsigned>(state.range(0));
    UpdateOrderDetails::HardwareThreads = threads;
    Dispatcher::Instance().Init(std::max(1u, std::thread::hardware_concurrency() - 1));
    return threads;
}

// Script time per frame: the game controller's step, the customers' early
// update in parallel chunks, then the state machines, start and delete pass.
void BM_ExteriorScripts12Customers(benchmark::State& state)
{
    const unsigned saved = UpdateOrderDetails::HardwareThreads;
    const unsigned threads = Threads(state);
    Town town;
    state.SetLabel(town.Label());
    for (auto _ : state)
    {
        UpdateOrderDetails::ScriptPasses(threads);
        state.PauseTiming();
        UpdateOrderDetails::PhysicsPasses(threads);
        UpdateOrderDetails::TransformPasses(threads);
        town.level->ProcessLifecycle();
        Town::Tick();
        state.ResumeTiming();
    }
    town.Count(state);
    UpdateOrderDetails::HardwareThreads = saved;
}
BENCHMARK(BM_ExteriorScripts12Customers)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMicrosecond);

// The whole running frame of that town (without drawing).
void BM_ExteriorFrame12Customers(benchmark::State& state)
{
    const unsigned saved = UpdateOrderDetails::HardwareThreads;
    Threads(state);
    Town town;
    state.SetLabel(town.Label());
    for (auto _ : state)
        town.Frame();
    town.Count(state);
    UpdateOrderDetails::HardwareThreads = saved;
}
BENCHMARK(BM_ExteriorFrame12Customers)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMicrosecond);
} // namespace
