#include <gtest/gtest.h>
#include <vector>

#include "Engine/Core/Events.h"

namespace
{
// Each test uses its own event type, so the registries start empty.
template <int N>
struct TestEvent
{
    int value = 0;
};

struct Listener
{
    int calls = 0;
    int lastValue = -1;
    template <int N>
    void On(const TestEvent<N>& e)
    {
        ++calls;
        lastValue = e.value;
    }
    template <int N>
    void Other(const TestEvent<N>&)
    {
        calls += 100;
    }
};

int g_plainCalls = 0;
void Plain(const TestEvent<3>&)
{
    ++g_plainCalls;
}

// For the self-removing and cross-removing cases.
struct SelfRemover
{
    int calls = 0;
    void On(const TestEvent<1>&)
    {
        ++calls;
        EventHandler<TestEvent<1>>::Instance().Unsubscribe(&SelfRemover::On, this);
    }
};
} // namespace

TEST(Events, SelfUnsubscribeCalledOnceThenErased)
{
    auto& h = EventHandler<TestEvent<1>>::Instance();
    SelfRemover r;
    h.Subscribe(&SelfRemover::On, &r);
    h.Dispatch(1);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(h.Size(), 1u); // marked, not yet erased
    h.Dispatch(2);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(h.Size(), 0u);
}

TEST(Events, UnsubscribingAnotherDuringDispatch)
{
    // Whichever of the two runs first removes the other: exactly one call in total.
    using E = TestEvent<2>;
    auto& h = EventHandler<E>::Instance();
    struct Remover
    {
        int calls = 0;
        Remover* other = nullptr;
        void On(const E&)
        {
            ++calls;
            EventHandler<E>::Instance().Unsubscribe(&Remover::On, other);
        }
    } a, b;
    a.other = &b;
    b.other = &a;
    h.Subscribe(&Remover::On, &a);
    h.Subscribe(&Remover::On, &b);
    h.Dispatch();
    EXPECT_EQ(a.calls + b.calls, 1);
}

TEST(Events, SubscribeDedupAndResubscribe)
{
    using E = TestEvent<3>;
    auto& h = EventHandler<E>::Instance();
    Listener l1, l2;
    h.Subscribe(&Listener::On<3>, &l1);
    h.Subscribe(&Listener::On<3>, &l1);    // same member and object: one entry
    h.Subscribe(&Listener::On<3>, &l2);    // same member, other object: its own entry
    h.Subscribe(&Listener::Other<3>, &l1); // other member, same object: its own entry
    h.Subscribe(&Plain);
    // A functor handed over by pointer: the duplicate is discarded (and freed).
    h.Subscribe(new EventHandler<E>::EventFunctor::Function(&Plain));
    EXPECT_EQ(h.Size(), 4u);
    h.Dispatch(7);
    EXPECT_EQ(l1.calls, 101);
    EXPECT_EQ(l2.calls, 1);
    EXPECT_EQ(g_plainCalls, 1);

    h.Unsubscribe(&Listener::On<3>, &l1);
    h.Subscribe(&Listener::On<3>, &l1); // cancels the pending removal
    h.Unsubscribe(&Plain);
    h.Dispatch(8);
    EXPECT_EQ(l1.calls, 202);
    EXPECT_EQ(l1.lastValue, 8);
    EXPECT_EQ(g_plainCalls, 1);
    EXPECT_EQ(h.Size(), 3u);

    h.Unsubscribe(&Listener::On<3>, &l2);
    h.Unsubscribe(&Listener::On<3>, &l2); // twice: harmless
    Listener stranger;
    h.Unsubscribe(&Listener::On<3>, &stranger); // never subscribed: nothing happens
    h.Dispatch(9);
    EXPECT_EQ(l2.calls, 2); // dispatches 7 and 8 only
}

TEST(Events, NullCallablesAreNeverCalledAndErased)
{
    using E = TestEvent<4>;
    auto& h = EventHandler<E>::Instance();
    h.Subscribe(static_cast<void (*)(const E&)>(nullptr));
    h.Subscribe(&Listener::On<4>, static_cast<Listener*>(nullptr));
    EXPECT_EQ(h.Size(), 2u);
    h.Dispatch(); // must not call through null
    EXPECT_EQ(h.Size(), 0u);
}

TEST(Events, SubscribeAndNestedDispatchInsideDispatch)
{
    using E = TestEvent<5>;
    auto& h = EventHandler<E>::Instance();
    std::vector<Listener> late(50); // enough to force the set to grow mid-dispatch
    struct Driver
    {
        std::vector<Listener>* late = nullptr;
        int calls = 0;
        void On(const E& e)
        {
            ++calls;
            auto& reg = EventHandler<E>::Instance();
            if (e.value == 0)
            {
                for (Listener& l : *late)
                    reg.Subscribe(&Listener::On<5>, &l);
                reg.Dispatch(1); // nested dispatch of the same type
                reg.Unsubscribe(&Driver::On, this);
            }
        }
    } driver;
    driver.late = &late;
    Listener steady;
    h.Subscribe(&Driver::On, &driver);
    h.Subscribe(&Listener::On<5>, &steady);
    h.Dispatch(0);
    EXPECT_EQ(driver.calls, 2); // outer call and the nested one
    EXPECT_GE(steady.calls, 1); // nested dispatch at least; outer too if after the driver
    for (const Listener& l : late)
        EXPECT_EQ(l.calls, 0); // joined after the dispatch ended
    h.Dispatch(2);
    EXPECT_EQ(driver.calls, 2);
    for (const Listener& l : late)
        EXPECT_EQ(l.calls, 1);
    EXPECT_EQ(h.Size(), 51u);
}

TEST(Events, GameEventsBuiltFromArguments)
{
    struct Sink
    {
        FadeEvent fade;
        PauseEvent pause{true};
        int fades = 0;
        void OnFade(const FadeEvent& e)
        {
            fade = e;
            ++fades;
        }
        void OnPause(const PauseEvent& e) { pause = e; }
    } sink;
    auto& fades = EventHandler<FadeEvent>::Instance();
    fades.Subscribe(&Sink::OnFade, &sink);
    fades.Dispatch(2);
    EXPECT_EQ(sink.fade.type, 2);
    EXPECT_FLOAT_EQ(sink.fade.speed, 2.0f);
    const int type = 1;
    const float speed = 0.5f;
    fades.Dispatch<int, float>(type, speed);
    EXPECT_FLOAT_EQ(sink.fade.speed, 0.5f);
    fades.Unsubscribe(&Sink::OnFade, &sink);

    auto& pauses = EventHandler<PauseEvent>::Instance();
    pauses.Subscribe(&Sink::OnPause, &sink);
    bool paused = false;
    pauses.Dispatch<bool>(paused);
    EXPECT_FALSE(sink.pause.paused);
    pauses.Unsubscribe(&Sink::OnPause, &sink);
    pauses.Dispatch(true); // nobody active: nothing changes
    EXPECT_FALSE(sink.pause.paused);

    struct Others
    {
        std::vector<std::string> seen;
        void OnMenu(const MenuEvent& e) { seen.push_back("menu " + e.menuName); }
        void OnInteract(const InteractEvent& e)
        {
            seen.push_back("interact " + std::to_string(e.shopType) + (e.entered ? " in" : " out"));
        }
        void OnLevel(const LevelChange& e) { seen.push_back("level " + e.levelName); }
    } others;
    auto& menus = EventHandler<MenuEvent>::Instance();
    auto& interacts = EventHandler<InteractEvent>::Instance();
    auto& levels = EventHandler<LevelChange>::Instance();
    menus.Subscribe(&Others::OnMenu, &others);
    interacts.Subscribe(&Others::OnInteract, &others);
    levels.Subscribe(&Others::OnLevel, &others);
    MenuEvent m;
    m.menuName = "Options";
    menus.Dispatch(m);
    interacts.Dispatch(std::uint8_t(3), true);
    levels.Dispatch(std::string("Interior"));
    menus.Unsubscribe(&Others::OnMenu, &others);
    interacts.Unsubscribe(&Others::OnInteract, &others);
    levels.Unsubscribe(&Others::OnLevel, &others);
    EXPECT_EQ(others.seen, (std::vector<std::string>{"menu Options", "interact 3 in", "level Interior"}));
}
