#include "Engine/Core/UpdateOrder.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "Engine/Audio/SoundComponent.h"
#include "Engine/Core/Events.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/UpdateOrderManager.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/LightComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/Light.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Platform/Clock.h"
#include "Engine/Platform/Processors.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Engine/Scripts/Menus/PauseBehaviour.h"
#include "Game/GameController.h"

// One pass: component type T's member `op`, called with the time step. It is
// named outright, so a member that is missing or renamed does not compile.
// Each pass keeps what its work costs (see PassCost).
#define HW_PASS(T, op)                                                                                                 \
    UpdateManager<T>::FunctionData                                                                                     \
    {                                                                                                                  \
        [](T& component, double dt) { component.op(dt); }, 1, #T "::" #op, nullptr, [] {                               \
            static PassCost cost;                                                                                      \
            return &cost;                                                                                              \
        }()                                                                                                            \
    }
// A plain call between the passes, reported to the observer by its text.
#define HW_STEP(call) (ObservePass(#call, PassPhase::Step, 0), call)

ActiveSceneList& ActiveSceneList::Instance()
{
    static ActiveSceneList instance;
    return instance;
}

void ActiveSceneList::Add(Scene* scene)
{
    scenes.push_back(scene);
    rebuild = true;
}

bool ActiveSceneList::Remove(Scene* scene)
{
    auto it = std::find(scenes.begin(), scenes.end(), scene);
    if (it == scenes.end())
        return false;
    scenes.erase(it);
    rebuild = true;
    return true;
}

namespace UpdateOrderDetails
{
double TimeStep = 0.0;
PassObserver Observer = nullptr;
unsigned HardwareThreads = Platform::HardwareThreadCount();

namespace
{
std::vector<Handle>& Handles()
{
    static std::vector<Handle> list;
    return list;
}
std::uint64_t updateListVersion = 1;
} // namespace

const std::vector<Handle>& UpdateList()
{
    return Handles();
}

std::uint64_t UpdateListVersion()
{
    return updateListVersion;
}

std::vector<Handle>& EditUpdateList()
{
    ++updateListVersion;
    return Handles();
}

bool RebuildUpdateList(ActiveSceneList& list)
{
    std::size_t total = 0;
    for (Scene* scene : list.scenes)
    {
        if (scene->dirty)
        {
            scene->dirty = false;
            list.rebuild = true;
        }
        total += scene->entities.size();
    }
    if (list.rebuild)
    {
        std::vector<Handle>& handles = EditUpdateList();
        handles.clear();
        handles.reserve(total);
        for (Scene* scene : list.scenes)
            for (const auto& entry : scene->entities)
                handles.push_back(entry.second.handle);
        list.rebuild = false;
    }
    return Handles().empty();
}

double MinChunkSeconds = 1e-3;

namespace
{
// The chunk limit of the update under way, and the most chunks any pass's
// work filled in it (read by the next running update). Passes that run as
// background jobs report from workers.
std::atomic<unsigned> frameSplit{1};
std::atomic<unsigned> usefulSplit{1};

void ReportUseful(unsigned chunks)
{
    unsigned seen = usefulSplit.load();
    while (chunks > seen && !usefulSplit.compare_exchange_weak(seen, chunks))
    {}
}
} // namespace

unsigned PassCost::Limit(unsigned allowed, std::size_t members) const
{
    if (allowed <= 1 || MinChunkSeconds <= 0.0)
        return std::max(allowed, 1u);
    if (!known)
        return 1;
    const double chunks = secondsPerMember * static_cast<double>(members) / MinChunkSeconds;
    return chunks < 1.0 ? 1u : chunks < static_cast<double>(allowed) ? static_cast<unsigned>(chunks) : allowed;
}

void PassCost::Record(double seconds, std::size_t members)
{
    if (members == 0)
        return;
    recent[recorded++ % Runs] = seconds / static_cast<double>(members);
    secondsPerMember = *std::min_element(recent, recent + std::min(recorded, Runs));
    known = true;
}

unsigned SplitTuner::Best(unsigned top) const
{
    unsigned best = 0;
    for (unsigned i = 1; i <= top; ++i)
    {
        // A split counts only when its typical update beats one chunk's
        // too: its updates wait for more threads, and its best may be rare.
        if (times[i].count == 0 || (times[0].count > 0 && times[i].median >= times[0].median))
            continue;
        if (times[best].count == 0 || times[i].least < times[best].least)
            best = i;
    }
    return best;
}

unsigned SplitTuner::Choose(unsigned allowedNow, unsigned useful)
{
    if (allowedNow != allowed)
    {
        // Other threads, other candidates: what was learnt no longer holds.
        *this = SplitTuner{};
        allowed = allowedNow;
    }
    ++updates;
    // Candidates go up to the first that reaches what the work fills: a
    // candidate only caps the passes, and each pass still takes no more
    // chunks than its own work fills (work for 7 chunks runs 7 under 8).
    unsigned top = 0;
    while (top + 1 < Candidates && Candidate(top) < allowed && Candidate(top) < useful)
        ++top;
    if (trial > 0 && current <= top)
    {
        --trial;
    }
    else
    {
        trial = 0;
        const unsigned best = Best(top);
        if (best != fastest)
        {
            // Another count became the fastest (a trial won, or the machine
            // changed): its neighbours are soon worth a try again.
            fastest = best;
            period = FirstPeriod;
            frames = 0;
        }
        current = best;
        if (times[best].count > 0 && best < top && times[best + 1].count == 0)
        {
            current = best + 1; // each climb that paid is followed by the next one
            trial = TrialFrames - 1;
            exploring = false;
        }
        else if (top > 0 && ++frames >= period)
        {
            frames = 0;
            up = !up;
            current = (up && best < top) || best == 0 ? best + 1 : best - 1;
            trial = TrialFrames - 1;
            exploring = true;
        }
    }
    // The first update after a change pays for it (the components move
    // between the caches of other cores): it is not counted.
    countThis = current == last;
    last = current;
    return Candidate(current);
}

void SplitTuner::Record(double seconds, std::size_t entities)
{
    if (!countThis || entities == 0)
        return;
    Times& own = times[current];
    if (own.count > 0 && updates - own.stamp > Stale)
        own.count = own.next = 0;
    own.recent[own.next] = seconds / static_cast<double>(entities);
    own.next = (own.next + 1) % Window;
    own.count = std::min(own.count + 1, Window);
    own.stamp = updates;
    double sorted[Window] = {}; // zeroed for gcc 12, which misses that the copy fills it
    std::copy(own.recent, own.recent + own.count, sorted);
    std::sort(sorted, sorted + own.count);
    own.least = sorted[0];
    own.median = sorted[(own.count - 1) / 2];
    if (trial > 0 || !exploring)
        return;
    // The trial is over: a neighbour that still loses is tried less often.
    exploring = false;
    bool won = true;
    for (unsigned j = 0; j < Candidates; ++j)
        if (times[j].count > 0 && j != current && times[j].least < own.least)
            won = false;
    if (!won)
        period = std::min(2 * period, LastPeriod);
}

SplitTuner& FrameSplitTuner()
{
    static SplitTuner tuner;
    return tuner;
}

unsigned FrameSplit()
{
    return frameSplit.load(std::memory_order_relaxed);
}

void ReportPassSplit(unsigned useful)
{
    ReportUseful(useful);
}

unsigned FrameChunks(std::size_t count)
{
    const unsigned h = std::max(1u, HardwareThreads);
    return count < h ? 1u : h;
}

std::vector<std::pair<std::size_t, std::size_t>> SplitChunks(std::size_t count, unsigned requested)
{
    const unsigned cap = FrameChunks(count);
    const unsigned chunks = std::min(cap, std::max(requested, 1u));
    const std::size_t quot = count / chunks;
    const std::size_t rem = count % chunks;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    ranges.reserve(chunks);
    std::size_t begin = 0;
    for (unsigned i = 0; i < chunks; ++i)
    {
        const std::size_t length = quot + (i < rem ? 1 : 0);
        ranges.emplace_back(begin, begin + length);
        begin += length;
    }
    return ranges;
}

namespace
{
template <class T>
void RunPass(typename UpdateManager<T>::FunctionData pass, unsigned chunks)
{
    pass.jobs = chunks;
    UpdateManager<T>::Run(pass);
}

// The whole pass as one background job; the caller waits on it.
template <class T>
void SubmitPass(Dispatcher::JobHandle& job, typename UpdateManager<T>::FunctionData pass, unsigned chunks)
{
    pass.jobs = chunks;
    UpdateManager<T>::Submit(job, pass);
}

// Escape or the pad's Start button went down this frame.
bool PausePressed()
{
    const InputManager& input = InputManager::Instance();
    return input.keyStates[Platform::VK_ESCAPE] == ButtonState::Pressed ||
           input.gamepad.buttons[PadButton::Start] == ButtonState::Pressed;
}

bool HasContext()
{
    return GameWindow::Instance().contextReady;
}

// A script pass with nothing to call anywhere visits no component: no
// script overrides its update, or (start and delete) no script is new or
// marked. Each component's own walk would skip the same scripts.
template <Script::Hook hook>
bool NoScriptHooked()
{
    return ScriptComponent::HookedCount(hook) == 0;
}

bool NoScriptUnsettled()
{
    return ScriptComponent::UnsettledCount() == 0;
}

template <class T>
typename UpdateManager<T>::FunctionData Idle(typename UpdateManager<T>::FunctionData pass, bool (*idle)())
{
    pass.idle = idle;
    return pass;
}
} // namespace

void ScriptPasses(unsigned n)
{
    using Pass = UpdateManager<ScriptComponent>::FunctionData;
    HW_STEP(GameController::Instance().Update());
    const Pass early = Idle<ScriptComponent>(HW_PASS(ScriptComponent, EarlyUpdate), &NoScriptHooked<Script::EarlyHook>);
    const Pass update = Idle<ScriptComponent>(HW_PASS(ScriptComponent, Update), &NoScriptHooked<Script::UpdateHook>);
    const Pass late = Idle<ScriptComponent>(HW_PASS(ScriptComponent, LateUpdate), &NoScriptHooked<Script::LateHook>);
    const Pass settle = Idle<ScriptComponent>(HW_PASS(ScriptComponent, StartAndDeleteScripts), &NoScriptUnsettled);
    RunPass<ScriptComponent>(early, n);
    RunPass<ScriptComponent>(update, 1);
    RunPass<ScriptComponent>(late, 1);
    RunPass<ScriptComponent>(settle, 1);
}

void PhysicsPasses(unsigned n)
{
    RunPass<RigidBodyComponent>(HW_PASS(RigidBodyComponent, IntegrateForces), n);
    RunPass<ColliderComponent>(HW_PASS(ColliderComponent, Update), n);
    RunPass<ColliderComponent>(HW_PASS(ColliderComponent, BroadPhase), n);
    HW_STEP(PhysicsWorld::Instance().Step());
    HW_STEP(RigidBodyRegistry::SolveContacts());
    RunPass<ColliderComponent>(HW_PASS(ColliderComponent, DispatchEvents), 1);
}

void TransformPasses(unsigned n)
{
    RunPass<RigidBodyComponent>(HW_PASS(RigidBodyComponent, IntegrateVelocity), n);
    RunPass<HierarchyComponent>(HW_PASS(HierarchyComponent, Update), n);
}

void RenderJobs(unsigned n)
{
    const unsigned half = n / 2;
    const unsigned odd = n % 2;
    Dispatcher::JobHandle jobs[6];
    SubmitPass<UIRenderer>(jobs[0], HW_PASS(UIRenderer, Update), half);
    SubmitPass<Camera>(jobs[1], HW_PASS(Camera, Update), 1);
    SubmitPass<BillboardComponent>(jobs[2], HW_PASS(BillboardComponent, Update), 1);
    SubmitPass<ParticleEmitter_2>(jobs[3], HW_PASS(ParticleEmitter_2, Update), 1);
    SubmitPass<ModelRenderer>(jobs[4], HW_PASS(ModelRenderer, Update), 1);
    SubmitPass<FontComponent>(jobs[5], HW_PASS(FontComponent, Update), 1);
    RunPass<LightComponent>(HW_PASS(LightComponent, Update), half + odd);
    // Until the renderer's first camera update, the lights are uploaded
    // here; afterwards the camera update does it, once per frame.
    if (!GraphicsSystem::Instance().lightsStarted && HasContext())
        HW_STEP(LightRegistry::Instance().Upload());
    for (Dispatcher::JobHandle& job : jobs)
        Dispatcher::WaitHelping(job);
}

// The model-animation job starts only after the last pass that may add
// or remove components on the main thread, and ends before render
// preparation reads its results: it never runs beside pool changes or
// beside scripts requesting animations.
void Update(ActiveSceneList& list)
{
    if (RebuildUpdateList(list))
        return;
    // The workers that the passes wake stay off the main thread's core.
    Dispatcher::Instance().KeepWorkersOff(Platform::CurrentProcessor());
    const unsigned n = FrameChunks(UpdateList().size());
    TimeStep = FrameClock::Instance().m_scaledDt;
    const bool tuned = MinChunkSeconds > 0.0;
    frameSplit.store(tuned ? FrameSplitTuner().Choose(n, usefulSplit.exchange(1)) : n);
    const auto start = std::chrono::steady_clock::now();

    HW_STEP(InputManager::Instance().FireEvents());
    ScriptPasses(n);
    PhysicsPasses(n);
    TransformPasses(n);

    Dispatcher::JobHandle animation;
    SubmitPass<ModelRenderer>(animation, HW_PASS(ModelRenderer, UpdateAnimation), 1);
    Dispatcher::JobHandle sound;
    SubmitPass<SoundComponent>(sound, HW_PASS(SoundComponent, Update), 1);
    Dispatcher::WaitHelping(animation);
    RenderJobs(n);
    Dispatcher::WaitHelping(sound);

    if (tuned)
        FrameSplitTuner().Record(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                                 UpdateList().size());
    if (PausePressed())
        HW_STEP(EventHandler<PauseEvent>::Instance().Dispatch(PauseEvent(true)));
}

void PausedUpdate(ActiveSceneList& list)
{
    static const std::int32_t pauseTag = TagRegistry::Instance().GetTagIndex("PauseMenu");
    static const int pauseScript = ScriptRegistry::GetID(TypeName<PauseBehaviour>());

    if (RebuildUpdateList(list))
        return;
    Dispatcher::Instance().KeepWorkersOff(Platform::CurrentProcessor());
    const unsigned n = FrameChunks(UpdateList().size());
    TimeStep = 0.0;
    // The passes keep the running update's limit; untuned, they take all.
    if (MinChunkSeconds <= 0.0)
        frameSplit.store(n);

    // The pause menu runs first, on the main thread; the animation job
    // then starts on a settled set of components.
    if (Entity* menu = TagRegistry::Instance().FindFirst(pauseTag).Get<Entity>())
        if (ScriptComponent* scripts = menu->GetComponent<ScriptComponent>())
            if (auto* pause = dynamic_cast<PauseBehaviour*>(scripts->GetScriptByID(pauseScript)))
                HW_STEP(pause->UpdatePaused());

    Dispatcher::JobHandle animation;
    SubmitPass<ModelRenderer>(animation, HW_PASS(ModelRenderer, UpdateAnimation), 1);
    Dispatcher::WaitHelping(animation);
    RenderJobs(n);

    if (PausePressed())
        HW_STEP(EventHandler<PauseEvent>::Instance().Dispatch(PauseEvent(false)));
}
} // namespace UpdateOrderDetails
