#pragma once
// Running frames of a loaded level for the level benchmarks: a fixed time
// step, the worker count of the argument, the script passes timed alone (the
// rest of the frame untimed) and the whole frame without drawing.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <thread>

#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/UpdateOrder.h"
#include "Engine/Entity/Level.h"

namespace LevelFrame
{
inline constexpr double Step = 1.0 / 60.0;

inline void Tick()
{
    FrameClock& clock = FrameClock::Instance();
    clock.m_scaledDt = Step;
    clock.m_scaledTime += Step;
    UpdateOrderDetails::TimeStep = Step;
}

inline void Frame(Level& level)
{
    Tick();
    UpdateOrderDetails::Update(ActiveSceneList::Instance());
    level.ProcessLifecycle();
}

// Runs the passes on the argument's number of workers; returns it.
inline unsigned Threads(const benchmark::State& state)
{
    const unsigned threads = static_cast<unsigned>(state.range(0));
    UpdateOrderDetails::HardwareThreads = threads;
    Dispatcher::Instance().Init(std::max(1u, std::thread::hardware_concurrency() - 1));
    return threads;
}

// Times the script passes of each frame; physics, transforms and the
// lifecycle pass run between them untimed.
inline void TimeScriptPasses(benchmark::State& state, Level& level, unsigned threads)
{
    for (auto _ : state)
    {
        UpdateOrderDetails::ScriptPasses(threads);
        state.PauseTiming();
        UpdateOrderDetails::PhysicsPasses(threads);
        UpdateOrderDetails::TransformPasses(threads);
        level.ProcessLifecycle();
        Tick();
        state.ResumeTiming();
    }
}
} // namespace LevelFrame
