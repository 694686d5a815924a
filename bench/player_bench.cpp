// Script time of one running frame of the shipped Interior level, with the
// player walking and at each station's view: the three script passes and the
// start-and-delete pass, timed through the update order's pass observer.
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>

#include "Engine/Core/Application.h"
#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/UpdateOrder.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Game/GameController.h"

namespace
{
using Clock = std::chrono::steady_clock;

// Times the script work of single frames on one level, loaded once and shared by the five
// benchmarks. ScriptFrame poses the player with Station, installs Observe as the pass observer and
// runs the frames; Observe adds the measured span to scriptSeconds, which becomes the iteration's
// time. As the level is never reloaded, each benchmark plays on from the state the one before it
// left.
Clock::time_point passStart;
double scriptSeconds = 0.0;

void Observe(const char* name, UpdateOrderDetails::PassPhase phase, std::size_t)
{
    const std::string pass(name);
    // A single span runs from the start of one pass to the end of the other, so whatever runs
    // between them counts too. Both names must match the runner's exactly.
    if (pass == "ScriptComponent::EarlyUpdate" && phase == UpdateOrderDetails::PassPhase::Begin)
        passStart = Clock::now();
    else if (pass == "ScriptComponent::StartAndDeleteScripts" && phase == UpdateOrderDetails::PassPhase::End)
        scriptSeconds += std::chrono::duration<double>(Clock::now() - passStart).count();
}

Level* Interior()
{
    static Level* level = [] {
        // The level's path below is relative, so the working directory has to be set first; the
        // change lasts for the rest of the process.
        std::filesystem::current_path(HW_SOURCE_DIR);
        ScriptRegistry::RegisterAll();
        Factory::Instance().RegisterComponents();
        Factory::Instance().LoadArchetypes();
        TagRegistry::Instance().Load();
        GameController::Instance().LoadFoodSystem();
        PhysicsWorld::Instance().Init();
        Dispatcher::Instance().Init();
        XMLHandle file;
        file.Open("Data/Levels/Interior.xml", "Level", XMLFlags::Read);
        Level* l = Level::Create("Interior");
        l->LoadScenes(file);
        // Made current before Start, so that code asking the application for its level while
        // starting finds this one.
        Application::Instance().m_currentLevel = l;
        l->Start();
        return l;
    }();
    return level;
}

// Scenes are searched in order and the first match wins; with no match the result is null, and
// Station stores that as the hand.
Entity* Named(Level* level, const char* name)
{
    for (Scene& scene : level->scenes)
        if (Entity* e = scene.FindEntityByName(name).Get<Entity>())
            return e;
    return nullptr;
}

// The view, the hands in use and the pad of a player at work there.
void Station(Level* level, const char* view)
{
    GameController& game = GameController::Instance();
    GamepadState& pad = InputManager::Instance().gamepad;
    // The pad is shared and keeps its values between benchmarks: without this the walking run's
    // stick would still be pushed at the tables.
    pad.analog.fill(0.0f);
    pad.buttons.fill(ButtonState::Up);
    game.uiState = view;
    game.playEnabled = std::string(view) == "PlayerCamera";
    const std::string v(view);
    // PlayerCamera and IngredientsTableCamera both fall through to IngredientsRH.
    game.rightHand = Named(level, v == "StoveCamera"           ? "StoveRH"
                                  : v == "ChoppingTableCamera" ? "TableRH"
                                  : v == "BBQTableCamera"      ? "BBQTableRH"
                                                               : "IngredientsRH");
    game.leftHand = v == "BBQTableCamera" ? Named(level, "BBQTableLH") : nullptr;
    if (v == "PlayerCamera")
        pad.analog[PadAnalog::LX] = 1.0f;
    else
    {
        pad.analog[PadAnalog::RX] = 0.5f;
        pad.analog[PadAnalog::RT] = 0.5f;
    }
}

void ScriptFrame(benchmark::State& state, const char* view)
{
    Level* level = Interior();
    Station(level, view);
    // Set once for the run: 300 frames of this step make 5 simulated seconds.
    FrameClock::Instance().m_scaledDt = 1.0 / 60.0;
    UpdateOrderDetails::Observer = &Observe;
    for (auto _ : state)
    {
        // Observe only adds, so each frame has to start from 0.
        scriptSeconds = 0.0;
        UpdateOrderDetails::Update(ActiveSceneList::Instance());
        level->ProcessLifecycle();
        state.SetIterationTime(scriptSeconds);
    }
    UpdateOrderDetails::Observer = nullptr;
    state.counters["entities"] = static_cast<double>(UpdateOrderDetails::UpdateList().size());
}
} // namespace

// Few iterations: nothing draws, so the frames' draw requests are never taken.
BENCHMARK_CAPTURE(ScriptFrame, Walking, "PlayerCamera")->UseManualTime()->Iterations(300);
BENCHMARK_CAPTURE(ScriptFrame, IngredientsTable, "IngredientsTableCamera")->UseManualTime()->Iterations(300);
BENCHMARK_CAPTURE(ScriptFrame, ChoppingTable, "ChoppingTableCamera")->UseManualTime()->Iterations(300);
BENCHMARK_CAPTURE(ScriptFrame, Stove, "StoveCamera")->UseManualTime()->Iterations(300);
BENCHMARK_CAPTURE(ScriptFrame, BarbecueTable, "BBQTableCamera")->UseManualTime()->Iterations(300);
