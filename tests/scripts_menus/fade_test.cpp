/*
 * Tests the full-screen fade: a request moves the overlay's alpha by speed times frame time, and a
 * transition raises TransitionEvent once at black and then brightens again. Requester objects
 * subscribe through RequestTransition() and count their calls, while a free function counts the
 * events themselves, so a missed event can be told from a missed handler. The door tests add a
 * LevelChangeTrigger on top and check that its level is requested only at the black of its own
 * fade.
 */
#include <gtest/gtest.h>

#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Scripts/World/LevelChangeTrigger.h"
#include "tests/scripts_menus/MenusFixture.h"

namespace
{
int transitions = 0;
// Stands for a caller that wants to act at black. It is subscribed by address, so two of them are
// told apart even though they share the handler.
struct Requester
{
    void OnTransition(const TransitionEvent&) { ++ran; }
    int ran = 0;
};
void CountTransition(const TransitionEvent&)
{
    ++transitions;
}

// Builds the functor anew from the handler and the object and looks it up by its key. The same
// pair gives the same key, so no functor has to be kept from the request.
bool Subscribed(void (Requester::*handler)(const TransitionEvent&), Requester* r)
{
    using Handler = EventHandler<TransitionEvent>;
    return Handler::Instance().IsSubscribed(Handler::EventFunctor::ClassFunction<Requester>(handler, r).GetKey());
}
} // namespace

class FadeTest : public MenusFixture
{
protected:
    void SetUp() override
    {
        MenusFixture::SetUp();
        overlay = Sprite("FadeInOut", {"FadeInOut"});
        fade = AddScript<FadeInOutBehaviour>(overlay);
        // The counter is global and would otherwise carry over from the test before.
        transitions = 0;
        EventHandler<TransitionEvent>::Instance().Subscribe(&CountTransition);
    }
    void TearDown() override
    {
        // The event handler is a singleton, so the counting function must be taken off here or it
        // would stay subscribed after the test.
        EventHandler<TransitionEvent>::Instance().Unsubscribe(&CountTransition);
        MenusFixture::TearDown();
    }
    float Alpha() const { return overlay->GetComponent<UIRenderer>()->m_alpha; }

    Entity* overlay = nullptr;
    FadeInOutBehaviour* fade = nullptr;
};

TEST_F(FadeTest, ATransitionDarkensRaisesOnceAtBlackAndBrightens)
{
    StartLevel();
    EXPECT_FALSE(Game().fading);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    Requester r;
    ASSERT_TRUE(FadeInOutBehaviour::RequestTransition(2.0f, &Requester::OnTransition, &r));
    EXPECT_TRUE(Game().fading);
    EXPECT_FLOAT_EQ(fade->fadeSpeed, 2.0f); // a speed: 0.5 s to black

    int frames = 0;
    while (r.ran == 0 && frames < 100)
    {
        Frame(0.1);
        ++frames;
    }
    // 0.2 per frame: alpha 1.0 exactly after five frames is not yet past black.
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(transitions, 1);
    // Six steps of 0.2 add up to 1.2, so alpha has been clamped.
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_FALSE(Subscribed(&Requester::OnTransition, &r)) << "a one-shot handler";
    EXPECT_TRUE(Game().fading);
    for (int i = 0; i < 6; ++i)
        Frame(0.1);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(Game().fading);
    EXPECT_EQ(r.ran, 1);
    EXPECT_EQ(transitions, 1);
}

TEST_F(FadeTest, PlainFadesToAndFromBlack)
{
    StartLevel();
    ASSERT_TRUE(FadeInOutBehaviour::Request(0, 1.0f));
    // Eleven steps of 0.1 are played to get past 1.0; at speed 4 below, three steps of 0.4 do the
    // same on the way back.
    for (int i = 0; i < 11; ++i)
        Frame(0.1);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_FALSE(Game().fading) << "black, and idle";
    EXPECT_EQ(transitions, 0);
    ASSERT_TRUE(FadeInOutBehaviour::Request(1, 4.0f));
    for (int i = 0; i < 3; ++i)
        Frame(0.1);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(Game().fading);
}

TEST_F(FadeTest, ARequestDuringAFadeIsRefusedAndNeverRunsAtALaterBlack)
{
    StartLevel();
    Requester first, late;
    ASSERT_TRUE(FadeInOutBehaviour::RequestTransition(2.0f, &Requester::OnTransition, &first));
    Frame(0.1);
    EXPECT_FALSE(FadeInOutBehaviour::RequestTransition(0.5f, &Requester::OnTransition, &late));
    EXPECT_FALSE(Subscribed(&Requester::OnTransition, &late));
    EXPECT_FLOAT_EQ(fade->fadeSpeed, 0.5f) << "the running fade takes the refused request's speed";
    // The first frame reached 0.2. At 0.05 a frame black takes about 17 more and the way back
    // about 21, so 40 frames cover the whole transition.
    for (int i = 0; i < 40; ++i)
        Frame(0.1);
    EXPECT_EQ(first.ran, 1);
    EXPECT_EQ(late.ran, 0);

    // A later, unrelated fade reaches black: the refused requester is not called.
    Requester other;
    ASSERT_TRUE(FadeInOutBehaviour::RequestTransition(2.0f, &Requester::OnTransition, &other));
    for (int i = 0; i < 20; ++i)
        Frame(0.1);
    EXPECT_EQ(other.ran, 1);
    EXPECT_EQ(late.ran, 0);
    EXPECT_EQ(first.ran, 1);
}

TEST_F(FadeTest, AFadeStoppedBeforeBlackDropsItsHandlersAndClearsFading)
{
    StartLevel();
    Requester r;
    ASSERT_TRUE(FadeInOutBehaviour::RequestTransition(1.0f, &Requester::OnTransition, &r));
    Frame(0.1);
    EXPECT_TRUE(Game().fading);
    StopLevel(); // the level goes (return to the main menu from the pause menu)
    EXPECT_FALSE(Game().fading);
    EXPECT_FALSE(Subscribed(&Requester::OnTransition, &r));
    // Raises the event by hand: no fade is left to do it, and a handler still subscribed would run
    // here.
    EventHandler<TransitionEvent>::Instance().Dispatch();
    EXPECT_EQ(r.ran, 0);
}

TEST_F(FadeTest, WithoutAFadeNothingIsAcceptedAndOneTimeEventsCutAtOnce)
{
    // No overlay started: the level has none.
    Requester r;
    EXPECT_FALSE(FadeInOutBehaviour::Request(2, 2.0f));
    EXPECT_FALSE(FadeInOutBehaviour::RequestTransition(2.0f, &Requester::OnTransition, &r));
    EXPECT_FALSE(Subscribed(&Requester::OnTransition, &r));
    // With no overlay to wait for, the handler runs inside the call, before any frame.
    FadeInOutBehaviour::TransitionOrCut(2.0f, &Requester::OnTransition, &r);
    EXPECT_EQ(r.ran, 1);
}

TEST_F(FadeTest, BlackAtLevelStartBrightensWithInputHeldBack)
{
    // Takes effect when the level starts, so it has to be set before StartLevel().
    fade->blackWhenLevelStart = true;
    StartLevel();
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(Game().fading);
    EXPECT_FALSE(FadeInOutBehaviour::Request(2, 1.0f)) << "brightening is a running fade";
    fade->fadeSpeed = 0.0f; // a level function holds the overlay
    Frame(0.1);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    fade->fadeSpeed = 1.0f;
    for (int i = 0; i < 11; ++i)
        Frame(0.1);
    EXPECT_FALSE(Game().fading);
}

class DoorTest : public FadeTest
{
protected:
    void SetUp() override
    {
        FadeTest::SetUp();
        front = Make("PlayerFront");
        door = Make("Door");
        door->AddComponent<ColliderComponent>();
        trigger = AddScript<LevelChangeTrigger>(door);
        trigger->LevelToChange = "Exterior";
    }

    // Hands the trigger a collision event directly, without a physics step; only event.other is
    // filled in.
    void Enter(Entity* who)
    {
        CEvent event;
        event.other = who->GetHandle();
        trigger->OnEnter(event);
    }

    Entity* front = nullptr;
    Entity* door = nullptr;
    LevelChangeTrigger* trigger = nullptr;
};

TEST_F(DoorTest, OnlyThePlayersFrontAndAKnownLevelOpenTheDoor)
{
    StartLevel();
    Enter(door);
    EXPECT_FALSE(Game().fading);
    // Empty, wrong case and unknown: the level name must match exactly.
    for (const char* target : {"", "exterior", "Nowhere"})
    {
        trigger->LevelToChange = target;
        Enter(front);
        EXPECT_FALSE(Game().fading) << target;
    }
    trigger->LevelToChange = "Exterior";
    Enter(front);
    EXPECT_TRUE(Game().fading);
    EXPECT_FLOAT_EQ(fade->fadeSpeed, 0.5f);
    Enter(front); // walking in again before black changes nothing
    // Speed 0.5 gives 0.05 a frame, so black comes after about 21 frames, just inside the limit of
    // 25.
    for (int i = 0; i < 25 && !Application::Instance().m_changeLevel; ++i)
        Frame(0.1);
    ASSERT_TRUE(Application::Instance().m_changeLevel);
    ASSERT_NE(Application::Instance().m_pendingLevel, nullptr);
    EXPECT_EQ(Application::Instance().m_pendingLevel->name, "Exterior");
}

TEST_F(DoorTest, ADoorDuringAFadeIsRefusedAndLeavesNothingBehind)
{
    StartLevel();
    Requester sleep;
    ASSERT_TRUE(FadeInOutBehaviour::RequestTransition(1.0f, &Requester::OnTransition, &sleep));
    Enter(front);
    for (int i = 0; i < 40; ++i)
        Frame(0.1);
    EXPECT_EQ(sleep.ran, 1);
    EXPECT_FALSE(Application::Instance().m_changeLevel) << "the door's target is not loaded at someone else's black";

    // A later transition for another reason does not take the door either.
    Requester other;
    ASSERT_TRUE(FadeInOutBehaviour::RequestTransition(2.0f, &Requester::OnTransition, &other));
    for (int i = 0; i < 20; ++i)
        Frame(0.1);
    EXPECT_EQ(other.ran, 1);
    EXPECT_FALSE(Application::Instance().m_changeLevel);
}

TEST_F(DoorTest, ADoorStoppedWhileItsFadeRunsIsNoLongerSubscribed)
{
    StartLevel();
    Enter(front);
    using Handler = EventHandler<TransitionEvent>;
    // The key is taken while the trigger exists; after the door is destroyed only this value is
    // used, not the pointer.
    const auto key =
        Handler::EventFunctor::ClassFunction<LevelChangeTrigger>(&LevelChangeTrigger::OnTransition, trigger).GetKey();
    EXPECT_TRUE(Handler::Instance().IsSubscribed(key));
    // The door goes while its fade still runs: the deleted script must not
    // be called at black.
    scene->DestroyEntity(door->GetHandle());
    Frame(0.1);
    EXPECT_FALSE(Handler::Instance().IsSubscribed(key));
    for (int i = 0; i < 25; ++i)
        Frame(0.1);
    // One event shows that the fade did reach black, about 21 of the 26 frames in, without calling
    // the removed door.
    EXPECT_EQ(transitions, 1);
    EXPECT_FALSE(Application::Instance().m_changeLevel);
}
