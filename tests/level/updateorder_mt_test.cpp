#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "Engine/Audio/SoundComponent.h"
#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/Events.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/UpdateOrder.h"
#include "Engine/Core/UpdateOrderManager.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/LightComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Platform/Win32Types.h"
#include "tests/level/LevelFixture.h"

namespace
{
// Counts its calls; EarlyUpdate runs on workers, the rest on the caller.
class ProbeScript : public Script
{
public:
    explicit ProbeScript(ScriptComponent* owner) : Script(owner) {}
    void Serialize(XMLHandle&) override {}
    void Deserialize(XMLHandle&) override {}
    void Start() override { ++starts; }
    void Stop() override { ++stops; }
    void EarlyUpdate(double) override
    {
        early.fetch_add(1);
        ++ownEarly;
        std::lock_guard<std::mutex> lock(threadsMutex);
        threads.insert(std::this_thread::get_id());
    }
    void Update(double) override { ++updates; }

    int ownEarly = 0;
    static inline std::atomic<int> early{0};
    static inline int starts = 0, stops = 0, updates = 0;
    static inline std::mutex threadsMutex;
    static inline std::set<std::thread::id> threads;
};

// Adds or removes its entity's model renderer in every update.
class ToggleScript : public Script
{
public:
    explicit ToggleScript(ScriptComponent* owner) : Script(owner) {}
    void Serialize(XMLHandle&) override {}
    void Deserialize(XMLHandle&) override {}
    void Start() override {}
    void Stop() override {}
    void Update(double) override
    {
        Entity* entity = owner->owner;
        if (entity->HasComponent<ModelRenderer>())
            entity->RemoveComponent<ModelRenderer>();
        else
            entity->AddComponent<ModelRenderer>();
    }
};

int ProbeId()
{
    static const int id = [] {
        ScriptRegistry::Register<ProbeScript>();
        return ScriptRegistry::GetID(TypeName<ProbeScript>());
    }();
    return id;
}

struct SplitCase
{
    std::size_t count;
    unsigned threads;
    unsigned requested;
    std::vector<std::size_t> lengths;
};
} // namespace

class UpdateOrderTest : public LevelFixture
{
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        savedThreads = UpdateOrderDetails::HardwareThreads;
        UpdateOrderDetails::HardwareThreads = 4;
        savedMinChunk = UpdateOrderDetails::MinChunkSeconds;
        UpdateOrderDetails::MinChunkSeconds = 0.0; // every pass in its requested chunks, however small
        Dispatcher::Instance().Init(3);
        ProbeId();
        ProbeScript::early = 0;
        ProbeScript::starts = ProbeScript::stops = ProbeScript::updates = 0;
        ProbeScript::threads.clear();
    }
    void TearDown() override
    {
        for (Level* level : levels)
            level->Stop();
        UpdateOrderDetails::HardwareThreads = savedThreads;
        UpdateOrderDetails::MinChunkSeconds = savedMinChunk;
        LevelFixture::TearDown();
    }

    // A started level of one scene with `n` entities, each with a probe.
    Scene* ProbeLevel(int n)
    {
        Level* level = Empty("Probe");
        Scene* scene = level->AddScene("Main");
        for (int i = 0; i < n; ++i)
        {
            Entity* e = scene->CreateEntity().Get<Entity>();
            e->scene = scene;
            e->name = "P" + std::to_string(i);
            e->AddComponent<ScriptComponent>()->AddScriptByID(ProbeId());
        }
        level->Start();
        return scene;
    }

    static ProbeScript* Probe(Entity* e)
    {
        return static_cast<ProbeScript*>(e->GetComponent<ScriptComponent>()->GetScriptByID(ProbeId()));
    }

    unsigned savedThreads = 1;
    double savedMinChunk = 0.0;
};

TEST(UpdateOrderSplit, ChunksFollowTheThreadCountAndRequest)
{
    const unsigned saved = UpdateOrderDetails::HardwareThreads;
    const SplitCase cases[] = {
        {10, 4, 4, {3, 3, 2, 2}},                           // the first (count mod chunks) are one longer
        {3, 4, 4, {3}},                                     // fewer entities than threads: one chunk
        {10, 4, 0, {10}},                                   // a request of 0 gives one chunk
        {10, 4, 2, {5, 5}},       {10, 4, 9, {3, 3, 2, 2}}, // never more than the threads
        {0, 4, 4, {0}},           {8, 1, 8, {8}},
    };
    for (const SplitCase& c : cases)
    {
        UpdateOrderDetails::HardwareThreads = c.threads;
        const auto ranges = UpdateOrderDetails::SplitChunks(c.count, c.requested);
        std::vector<std::size_t> lengths;
        std::size_t expectedBegin = 0;
        for (const auto& r : ranges)
        {
            EXPECT_EQ(r.first, expectedBegin);
            lengths.push_back(r.second - r.first);
            expectedBegin = r.second;
        }
        EXPECT_EQ(lengths, c.lengths) << c.count << " over " << c.threads << " asking " << c.requested;
    }
    UpdateOrderDetails::HardwareThreads = saved;
}

TEST_F(UpdateOrderTest, ParallelPassVisitsEveryEntityOnce)
{
    Scene* scene = ProbeLevel(200);
    ASSERT_FALSE(UpdateOrderDetails::RebuildUpdateList(ActiveSceneList::Instance()));
    ASSERT_EQ(UpdateOrderDetails::UpdateList().size(), 200u);
    using Manager = UpdateOrderDetails::UpdateManager<ScriptComponent>;
    for (int frame = 0; frame < 20; ++frame)
        Manager::Run({[](ScriptComponent& c, double dt) { c.EarlyUpdate(dt); }, 4});
    EXPECT_EQ(ProbeScript::early.load(), 200 * 20);
    for (const auto& entry : scene->entities)
        EXPECT_EQ(Probe(entry.second.handle.Get<Entity>())->ownEarly, 20);
}

namespace
{
// Polls until `done` holds or, only when the code under test is broken, a
// long bound passes; says which.
template <class F>
bool AwaitOrGiveUp(F done)
{
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > bound)
            return false;
        std::this_thread::yield();
    }
    return true;
}
} // namespace

// A worker that the machine deschedules in the middle of a pass holds up no
// more than the piece it is in: the caller and the other workers take the
// rest of its share. Here the first worker to call is held until all but an
// eighth of the members have been called; a pass that handed each worker a
// fixed quarter would leave that quarter to it and never get there.
TEST_F(UpdateOrderTest, AWorkerHeldUpInAPassHoldsUpOnlyThePieceItIsIn)
{
    constexpr int members = 64;
    ProbeLevel(members);
    ASSERT_FALSE(UpdateOrderDetails::RebuildUpdateList(ActiveSceneList::Instance()));
    static std::atomic<int> calls;
    static std::atomic<bool> held, workerIn, gaveUp;
    static std::thread::id caller;
    calls = 0;
    held = workerIn = gaveUp = false;
    caller = std::this_thread::get_id();
    auto call = [](ScriptComponent&, double) {
        calls.fetch_add(1);
        if (std::this_thread::get_id() == caller)
        {
            // So that a worker surely takes part, the caller waits for one.
            if (!AwaitOrGiveUp([] { return workerIn.load(); }))
                gaveUp = true;
            return;
        }
        if (held.exchange(true))
            return;
        workerIn = true;
        if (!AwaitOrGiveUp([] { return calls.load() >= members - members / 8; }))
            gaveUp = true;
    };
    UpdateOrderDetails::UpdateManager<ScriptComponent>::Run({call, 4});
    EXPECT_FALSE(gaveUp.load()) << "the held worker's share waited for it";
    EXPECT_EQ(calls.load(), members) << "every member called once";
}

// The caller never waits for a worker that has not started its turn: with
// every worker busy elsewhere, the caller does the whole pass and returns.
TEST_F(UpdateOrderTest, APassDoesNotWaitForWorkersBusyElsewhere)
{
    ProbeLevel(64);
    ASSERT_FALSE(UpdateOrderDetails::RebuildUpdateList(ActiveSceneList::Instance()));
    static std::atomic<bool> release;
    static std::atomic<int> busy;
    release = false;
    busy = 0;
    std::vector<Dispatcher::JobHandle> gates(3); // one per worker
    for (Dispatcher::JobHandle& gate : gates)
    {
        gate.Create([] {
            busy.fetch_add(1);
            AwaitOrGiveUp([] { return release.load(); });
        });
        Dispatcher::Instance().Submit(gate);
    }
    ASSERT_TRUE(AwaitOrGiveUp([] { return busy.load() == 3; }));
    std::atomic<bool> returned{false};
    std::thread watchdog([&returned] {
        AwaitOrGiveUp([&returned] { return returned.load(); });
        release = true;
    });
    UpdateOrderDetails::UpdateManager<ScriptComponent>::Run({[](ScriptComponent& c, double dt) { c.EarlyUpdate(dt); }, 4});
    const bool releasedFirst = release.load();
    returned = true;
    watchdog.join();
    for (Dispatcher::JobHandle& gate : gates)
        Dispatcher::Wait(gate);
    EXPECT_FALSE(releasedFirst) << "the pass waited for the busy workers";
    EXPECT_EQ(ProbeScript::early.load(), 64);
    EXPECT_EQ(ProbeScript::threads.size(), 1u) << "the caller called every member";
}

TEST_F(UpdateOrderTest, RunningFramesUpdateStartAndFreeInOrder)
{
    Scene* scene = ProbeLevel(16);
    EXPECT_EQ(ProbeScript::starts, 16);
    for (int frame = 0; frame < 5; ++frame)
    {
        UpdateOrderDetails::Update(ActiveSceneList::Instance());
        scene->level->ProcessLifecycle();
    }
    EXPECT_EQ(ProbeScript::early.load(), 16 * 5);
    EXPECT_EQ(ProbeScript::updates, 16 * 5);

    // Destroyed during a frame: still visited by that frame's passes, then
    // stopped and freed by the lifecycle pass, and skipped afterwards.
    const Handle victim = scene->FindEntityByName("P3");
    scene->DestroyEntity(victim);
    UpdateOrderDetails::Update(ActiveSceneList::Instance());
    EXPECT_EQ(ProbeScript::early.load(), 16 * 6);
    scene->level->ProcessLifecycle();
    EXPECT_EQ(ProbeScript::stops, 1);
    EXPECT_EQ(victim.Get(), nullptr);
    UpdateOrderDetails::Update(ActiveSceneList::Instance());
    EXPECT_EQ(ProbeScript::early.load(), 16 * 6 + 15);
}

TEST_F(UpdateOrderTest, EmptyUpdateListSkipsTheFrameAndThePauseCheck)
{
    Level* level = Empty("Nothing");
    level->AddScene("Main");
    level->Start();
    int pauses = 0;
    static int* counter = nullptr;
    counter = &pauses;
    auto onPause = +[](const PauseEvent&) { ++*counter; };
    EventHandler<PauseEvent>::Instance().Subscribe(onPause);
    EXPECT_TRUE(UpdateOrderDetails::RebuildUpdateList(ActiveSceneList::Instance()));
    UpdateOrderDetails::Update(ActiveSceneList::Instance());
    UpdateOrderDetails::PausedUpdate(ActiveSceneList::Instance());
    EXPECT_EQ(pauses, 0);
    EventHandler<PauseEvent>::Instance().Unsubscribe(onPause);
}

TEST_F(UpdateOrderTest, PausedFrameRunsNoScripts)
{
    ProbeLevel(8);
    UpdateOrderDetails::PausedUpdate(ActiveSceneList::Instance());
    EXPECT_EQ(ProbeScript::early.load(), 0);
    EXPECT_EQ(ProbeScript::updates, 0);
    EXPECT_EQ(UpdateOrderDetails::TimeStep, 0.0);
}

TEST_F(UpdateOrderTest, RunningUpdateUsesTheScaledStep)
{
    ProbeLevel(4);
    FrameClock::Instance().m_scaledDt = 0.016;
    UpdateOrderDetails::Update(ActiveSceneList::Instance());
    EXPECT_DOUBLE_EQ(UpdateOrderDetails::TimeStep, 0.016);
    FrameClock::Instance().m_scaledDt = 0.0;
}

TEST_F(UpdateOrderTest, EscapeRaisesPauseAfterTheRunningPassesAndResumeWhenPaused)
{
    ProbeLevel(4);
    static std::vector<bool> events;
    static int earlyAtEvent = -1;
    events.clear();
    auto onPause = +[](const PauseEvent& e) {
        events.push_back(e.paused);
        earlyAtEvent = ProbeScript::early.load();
    };
    EventHandler<PauseEvent>::Instance().Subscribe(onPause);
    InputManager& input = InputManager::Instance();

    input.keyStates[Platform::VK_ESCAPE] = ButtonState::Pressed;
    UpdateOrderDetails::Update(ActiveSceneList::Instance());
    EXPECT_EQ(earlyAtEvent, 4);                               // the scripts ran before the event
    input.keyStates[Platform::VK_ESCAPE] = ButtonState::Held; // held, not pressed again
    UpdateOrderDetails::Update(ActiveSceneList::Instance());
    input.keyStates[Platform::VK_ESCAPE] = ButtonState::Up;
    input.gamepad.buttons[PadButton::Start] = ButtonState::Pressed;
    UpdateOrderDetails::PausedUpdate(ActiveSceneList::Instance());
    input.gamepad.buttons[PadButton::Start] = ButtonState::Up;

    EXPECT_EQ(events, (std::vector<bool>{true, false}));
    EventHandler<PauseEvent>::Instance().Unsubscribe(onPause);
}

TEST_F(UpdateOrderTest, ComponentsAddedAndRemovedByScriptsNeverRaceTheAnimationJob)
{
    ScriptRegistry::Register<ToggleScript>();
    const int toggle = ScriptRegistry::GetID(TypeName<ToggleScript>());
    Level* level = Empty("Models");
    Scene* scene = level->AddScene("Main");
    for (int i = 0; i < 64; ++i)
    {
        Entity* e = scene->CreateEntity().Get<Entity>();
        e->scene = scene;
        e->AddComponent<ModelRenderer>();
        e->AddComponent<ScriptComponent>()->AddScriptByID(toggle);
    }
    level->Start();
    for (int frame = 0; frame < 50; ++frame)
    {
        UpdateOrderDetails::Update(ActiveSceneList::Instance());
        level->ProcessLifecycle();
    }
    int withModel = 0;
    for (const auto& entry : scene->entities)
        withModel += entry.second.handle.Get<Entity>()->HasComponent<ModelRenderer>();
    EXPECT_EQ(withModel, 64); // an even number of toggles
}

namespace
{
// What the production update reported, in the order it was reported.
struct PassEvent
{
    std::string name;
    UpdateOrderDetails::PassPhase phase;
    std::size_t visited;
};
std::mutex passMutex;
std::vector<PassEvent> passEvents;

void RecordPass(const char* name, UpdateOrderDetails::PassPhase phase, std::size_t visited)
{
    std::lock_guard<std::mutex> lock(passMutex);
    passEvents.push_back({name, phase, visited});
}

// Position of the phase of the named pass or step; -1 when it never came.
int At(const std::string& name, UpdateOrderDetails::PassPhase phase)
{
    for (std::size_t i = 0; i < passEvents.size(); ++i)
        if (passEvents[i].name == name && passEvents[i].phase == phase)
            return static_cast<int>(i);
    return -1;
}
} // namespace

// A started level with one or more components of every type that has a pass.
static Level* AllPassesLevel(Level* level)
{
    Scene* scene = level->AddScene("Main");
    auto add = [&](const std::string& name) {
        Entity* e = scene->CreateEntity().Get<Entity>();
        e->scene = scene;
        e->name = name;
        return e;
    };
    Entity* crate = add("Crate");
    crate->AddComponent<RigidBodyComponent>();
    crate->AddComponent<ColliderComponent>();
    crate->AddComponent<ModelRenderer>();
    crate->AddComponent<SoundComponent>();
    Entity* floor = add("Floor");
    floor->AddComponent<ColliderComponent>();
    Entity* fire = add("Fire");
    fire->AddComponent<ParticleEmitter_2>();
    fire->AddComponent<LightComponent>();
    fire->AddComponent<BillboardComponent>();
    Entity* hud = add("Hud");
    hud->AddComponent<UIRenderer>();
    hud->AddComponent<FontComponent>();
    hud->AddComponent<Camera>();
    hud->AddComponent<ScriptComponent>()->AddScriptByID(ProbeId());
    Entity* child = add("Child");
    hud->AddComponent<HierarchyComponent>()->AddChild(child->GetHandle());
    for (int i = 0; i < 6; ++i) // enough entities for parallel chunks
        add("Filler" + std::to_string(i))->AddComponent<ScriptComponent>()->AddScriptByID(ProbeId());
    level->Start();
    return level;
}

namespace
{
struct ExpectedPass
{
    const char* name;
    std::size_t visited; // components the pass calls; steps have none
    bool step;
};

// Render preparation: background passes beside each other and the lights.
const ExpectedPass renderPasses[] = {
    {"UIRenderer::Update", 1, false},         {"Camera::Update", 1, false},
    {"BillboardComponent::Update", 1, false}, {"ParticleEmitter_2::Update", 1, false},
    {"ModelRenderer::Update", 1, false},      {"FontComponent::Update", 1, false},
    {"LightComponent::Update", 1, false},
};

// Checks passes that run beside each other: each begins after `after`,
// ends before `before`, and called its components.
void ExpectBetween(const ExpectedPass* passes, std::size_t count, int after, int before)
{
    using Phase = UpdateOrderDetails::PassPhase;
    for (std::size_t i = 0; i < count; ++i)
    {
        const ExpectedPass& e = passes[i];
        const int begin = At(e.name, Phase::Begin);
        const int end = At(e.name, Phase::End);
        ASSERT_GE(begin, 0) << e.name << " did not run";
        ASSERT_GE(end, begin) << e.name << " did not end";
        EXPECT_GT(begin, after) << e.name << " began too early";
        EXPECT_LT(end, before) << e.name << " ended too late";
        EXPECT_EQ(passEvents[static_cast<std::size_t>(end)].visited, e.visited) << e.name;
    }
}

void Observed(void (*update)(ActiveSceneList&))
{
    passEvents.clear();
    UpdateOrderDetails::Observer = &RecordPass;
    InputManager::Instance().keyStates[Platform::VK_ESCAPE] = ButtonState::Pressed;
    update(ActiveSceneList::Instance());
    InputManager::Instance().keyStates[Platform::VK_ESCAPE] = ButtonState::Up;
    UpdateOrderDetails::Observer = nullptr;
}
} // namespace

// The real running update: each pass and step runs once, reaches its
// components, and comes in its place of the frame.
TEST_F(UpdateOrderTest, ProductionUpdateRunsEveryPassInItsOrder)
{
    using Phase = UpdateOrderDetails::PassPhase;
    Level* level = AllPassesLevel(Empty("Passes"));
    Observed(&UpdateOrderDetails::Update);
    level->ProcessLifecycle();

    // The main thread's sequence: each entry ends before the next begins.
    const ExpectedPass sequence[] = {
        {"InputManager::Instance().FireEvents()", 0, true},
        {"GameController::Instance().Update()", 0, true},
        {"ScriptComponent::EarlyUpdate", 7, false},
        {"ScriptComponent::Update", 7, false},
        {"ScriptComponent::LateUpdate", 0, false}, // no script overrides LateUpdate: none is called
        {"ScriptComponent::StartAndDeleteScripts", 7, false},
        {"RigidBodyComponent::IntegrateForces", 1, false},
        {"ColliderComponent::Update", 2, false},
        {"ColliderComponent::BroadPhase", 2, false},
        {"PhysicsWorld::Instance().Step()", 0, true},
        {"RigidBodyRegistry::SolveContacts()", 0, true},
        {"ColliderComponent::DispatchEvents", 2, false},
        {"RigidBodyComponent::IntegrateVelocity", 1, false},
        {"HierarchyComponent::Update", 2, false},
    };
    int previousEnd = -1;
    for (const ExpectedPass& e : sequence)
    {
        const int begin = At(e.name, e.step ? Phase::Step : Phase::Begin);
        const int end = e.step ? begin : At(e.name, Phase::End);
        ASSERT_GE(begin, 0) << e.name << " did not run";
        ASSERT_GE(end, begin) << e.name << " did not end";
        EXPECT_GT(begin, previousEnd) << e.name << " out of order";
        if (!e.step)
        {
            EXPECT_EQ(passEvents[static_cast<std::size_t>(end)].visited, e.visited) << e.name;
        }
        previousEnd = end;
    }

    const int pause = At("EventHandler<PauseEvent>::Instance().Dispatch(PauseEvent(true))", Phase::Step);
    ASSERT_GE(pause, 0) << "the pause event did not come";
    const ExpectedPass jobs[] = {{"ModelRenderer::UpdateAnimation", 1, false}, {"SoundComponent::Update", 1, false}};
    ExpectBetween(jobs, std::size(jobs), previousEnd, pause);
    // Animation results are complete before render preparation reads them.
    const int animated = At("ModelRenderer::UpdateAnimation", Phase::End);
    ExpectBetween(renderPasses, std::size(renderPasses), animated, pause);
    // Nothing ran twice and nothing unlisted ran: 4 steps, the passes' begins
    // and ends, and the pause event.
    EXPECT_EQ(passEvents.size(), 4 + 2 * (std::size(sequence) - 4 + std::size(jobs) + std::size(renderPasses)) + 1);
}

// The real paused update runs only the animation and render preparation.
TEST_F(UpdateOrderTest, ProductionPausedUpdateRunsOnlyAnimationAndRenderPasses)
{
    using Phase = UpdateOrderDetails::PassPhase;
    AllPassesLevel(Empty("Passes"));
    Observed(&UpdateOrderDetails::PausedUpdate);

    const int resume = At("EventHandler<PauseEvent>::Instance().Dispatch(PauseEvent(false))", Phase::Step);
    ASSERT_GE(resume, 0) << "the resume event did not come";
    const ExpectedPass animation[] = {{"ModelRenderer::UpdateAnimation", 1, false}};
    ExpectBetween(animation, 1, -1, resume);
    ExpectBetween(renderPasses, std::size(renderPasses), At("ModelRenderer::UpdateAnimation", Phase::End), resume);
    EXPECT_EQ(passEvents.size(), 2 * (1 + std::size(renderPasses)) + 1);
}

namespace
{
std::vector<std::string> visitedNames;
Scene* changingScene = nullptr;

// The names as a pass meets them: in the update list's order.
std::vector<std::string> InListOrder(std::vector<std::string> names)
{
    std::vector<std::string> order;
    for (const Handle& h : UpdateOrderDetails::UpdateList())
        order.push_back(h.Get<Entity>()->name);
    auto at = [&](const std::string& n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) { return at(a) < at(b); });
    return names;
}
} // namespace

// The entities a pass calls follow the components as they are when the pass
// reaches them: added before the pass, added or removed by the pass itself
// further down the list, or lost with their entity.
TEST_F(UpdateOrderTest, PassCallsTheComponentsAsTheyStandWhenItReachesThem)
{
    Level* level = Empty("Changing");
    Scene* scene = level->AddScene("Main");
    changingScene = scene;
    for (int i = 0; i < 10; ++i)
    {
        Entity* e = scene->CreateEntity().Get<Entity>();
        e->scene = scene;
        e->name = "E" + std::to_string(i);
        if (i == 1 || i == 3 || i == 5 || i == 7)
            e->AddComponent<Camera>();
    }
    level->Start();
    ASSERT_FALSE(UpdateOrderDetails::RebuildUpdateList(ActiveSceneList::Instance()));
    const std::vector<std::string> order = InListOrder({"E0", "E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9"});
    using Manager = UpdateOrderDetails::UpdateManager<Camera>;
    auto record = [](Camera& c, double) { visitedNames.push_back(c.owner->name); };

    visitedNames.clear();
    Manager::Run({record, 1});
    EXPECT_EQ(visitedNames, InListOrder({"E1", "E3", "E5", "E7"}));

    // Added between passes, without a rebuild of the update list: the first
    // and the last of the list.
    Find(scene, order.front())->AddComponent<Camera>();
    Find(scene, order.back())->AddComponent<Camera>();
    visitedNames.clear();
    Manager::Run({record, 1});
    EXPECT_EQ(visitedNames, InListOrder({order.front(), "E1", "E3", "E5", "E7", order.back()}));

    // The first call adds one further down, removes one and destroys the
    // components of another; the rest of the pass follows.
    auto change = [](Camera& c, double) {
        const bool first = visitedNames.empty();
        visitedNames.push_back(c.owner->name);
        if (!first)
            return;
        Find(changingScene, "E4")->AddComponent<Camera>();
        Find(changingScene, "E3")->RemoveComponent<Camera>();
        Find(changingScene, "E5")->DestroyComponents();
    };
    visitedNames.clear();
    Manager::Run({change, 1});
    EXPECT_EQ(visitedNames, InListOrder({order.front(), "E1", "E4", "E7", order.back()}));
    static std::atomic<int> calls{0};
    Manager::Run({[](Camera&, double) { calls.fetch_add(1); }, 4}); // over three workers and the caller
    EXPECT_EQ(calls.load(), 5);
}

namespace
{
// Overrides only Update; once armed, it gives `target` a probe from there.
class ArmedAdderScript : public Script
{
public:
    explicit ArmedAdderScript(ScriptComponent* owner) : Script(owner) {}
    void Serialize(XMLHandle&) override {}
    void Deserialize(XMLHandle&) override {}
    void Start() override {}
    void Stop() override {}
    void Update(double) override
    {
        if (target)
            target->GetComponent<ScriptComponent>()->AddScriptByID(ProbeId());
        target = nullptr;
    }
    static inline Entity* target = nullptr;
};

std::size_t Visited(const char* pass)
{
    const int end = At(pass, UpdateOrderDetails::PassPhase::End);
    return end < 0 ? SIZE_MAX : passEvents[static_cast<std::size_t>(end)].visited;
}
} // namespace

// Script passes that no table anywhere has work for call no component; a
// script added later (here by another entity's Update) still starts in its
// frame's start-and-delete pass and is updated from the next frame on.
TEST_F(UpdateOrderTest, ScriptPassesWithNothingToDoCallNoneAndLaterScriptsStillRun)
{
    // Every component of an earlier test is gone with its level.
    ASSERT_EQ(ScriptComponent::HookedCount(Script::EarlyHook), 0u);
    ASSERT_EQ(ScriptComponent::HookedCount(Script::LateHook), 0u);
    ScriptRegistry::Register<ArmedAdderScript>();
    const int adder = ScriptRegistry::GetID(TypeName<ArmedAdderScript>());
    Level* level = Empty("Quiet");
    Scene* scene = level->AddScene("Main");
    std::vector<Entity*> entities;
    for (int i = 0; i < 8; ++i)
    {
        Entity* e = scene->CreateEntity().Get<Entity>();
        e->scene = scene;
        e->AddComponent<ScriptComponent>()->AddScriptByID(adder);
        entities.push_back(e);
    }
    level->Start();
    auto frame = [&] {
        passEvents.clear();
        UpdateOrderDetails::Observer = &RecordPass;
        UpdateOrderDetails::Update(ActiveSceneList::Instance());
        UpdateOrderDetails::Observer = nullptr;
        level->ProcessLifecycle();
    };

    frame(); // the scripts started by the level's start are settled here
    EXPECT_EQ(Visited("ScriptComponent::EarlyUpdate"), 0u);
    EXPECT_EQ(Visited("ScriptComponent::Update"), 8u);
    EXPECT_EQ(Visited("ScriptComponent::LateUpdate"), 0u);
    EXPECT_EQ(Visited("ScriptComponent::StartAndDeleteScripts"), 8u);
    frame();
    EXPECT_EQ(Visited("ScriptComponent::StartAndDeleteScripts"), 0u);

    ArmedAdderScript::target = entities[2];
    frame();
    EXPECT_EQ(ProbeScript::starts, 1);
    EXPECT_EQ(ProbeScript::early.load(), 0);
    EXPECT_EQ(ProbeScript::updates, 0);
    frame();
    EXPECT_EQ(Visited("ScriptComponent::EarlyUpdate"), 8u);
    EXPECT_EQ(ProbeScript::early.load(), 1);
    EXPECT_EQ(ProbeScript::updates, 1);
    EXPECT_EQ(Visited("ScriptComponent::StartAndDeleteScripts"), 0u);

    entities[2]->GetComponent<ScriptComponent>()->RemoveScript(ProbeId());
    frame();
    EXPECT_EQ(ProbeScript::stops, 1);
    EXPECT_EQ(ProbeScript::updates, 1);
}
