#include "tests/level/LevelFixture.h"

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/Events.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/UpdateOrder.h"
#include "Engine/Core/UpdateOrderManager.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Platform/Win32Types.h"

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
}

class UpdateOrderTest : public LevelFixture
{
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        savedThreads = UpdateOrderDetails::HardwareThreads;
        UpdateOrderDetails::HardwareThreads = 4;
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
};

TEST(UpdateOrderSplit, ChunksFollowTheThreadCountAndRequest)
{
    const unsigned saved = UpdateOrderDetails::HardwareThreads;
    const SplitCase cases[] = {
        {10, 4, 4, {3, 3, 2, 2}}, // the first (count mod chunks) are one longer
        {3, 4, 4, {3}},           // fewer entities than threads: one chunk
        {10, 4, 0, {10}},         // a request of 0 gives one chunk
        {10, 4, 2, {5, 5}},
        {10, 4, 9, {3, 3, 2, 2}}, // never more than the threads
        {0, 4, 4, {0}},
        {8, 1, 8, {8}},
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
    EXPECT_EQ(earlyAtEvent, 4); // the scripts ran before the event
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
