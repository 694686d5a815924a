/*
 * Checks which input events a manager raises per frame, in what order and with what payload. Each
 * frame sets the scripted pad, updates the manager and fires its events, while a subscribed
 * recorder turns every delivery into a short string. The tests compare the whole log, so a
 * missing, extra or reordered event fails just as a wrong value does.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Engine/Core/EventHandler.h"
#include "tests/input/InputTestUtil.h"

using namespace InputTest;
using namespace Platform;

namespace
{
// Records every input event it is subscribed to, in arrival order.
struct Recorder
{
    std::vector<std::string> log;

    // The button number is part of the event's type, so each N is a separate handler; state 2 on
    // button 8 is logged as "B8:2".
    template <int N>
    void Button(const InputManager::InputButtonEvent<N>& e)
    {
        log.push_back("B" + std::to_string(N) + ":" + std::to_string(e.state));
    }
    void LeftStick(const InputManager::InputAnalogEvent<0>& e)
    {
        log.push_back("L:" + std::to_string(e.x) + "," + std::to_string(e.y));
    }
    void RightTrigger(const InputManager::InputAnalogEvent<5>& e) { log.push_back("RT:" + std::to_string(e.value)); }

    template <int N>
    void Listen()
    {
        EventHandler<InputManager::InputButtonEvent<N>>::Instance().Subscribe(&Recorder::Button<N>, this);
    }
    template <int N>
    void Stop()
    {
        EventHandler<InputManager::InputButtonEvent<N>>::Instance().Unsubscribe(&Recorder::Button<N>, this);
    }
};

class InputEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Attach resets the scripted pad to disconnected, so the pad has to be connected after it.
        Attach(im);
        Pad().connected = true;
        rec.Listen<2>();
        rec.Listen<8>();
        rec.Listen<12>();
        rec.Listen<13>();
        EventHandler<InputManager::InputAnalogEvent<0>>::Instance().Subscribe(&Recorder::LeftStick, &rec);
        EventHandler<InputManager::InputAnalogEvent<5>>::Instance().Subscribe(&Recorder::RightTrigger, &rec);
    }
    // The handlers are shared instances that outlive the fixture; a subscription left behind would
    // still point at the destroyed rec.
    void TearDown() override
    {
        rec.Stop<2>();
        rec.Stop<8>();
        rec.Stop<12>();
        rec.Stop<13>();
        EventHandler<InputManager::InputAnalogEvent<0>>::Instance().Unsubscribe(&Recorder::LeftStick, &rec);
        EventHandler<InputManager::InputAnalogEvent<5>>::Instance().Unsubscribe(&Recorder::RightTrigger, &rec);
    }

    // One running frame: the pad as given, then the events.
    void RunningFrame(WORD buttons, SHORT lx = 0, BYTE rt = 0)
    {
        // Clearing first keeps stick and trigger values of an earlier frame out of this one; the
        // connected flag lies outside the state and stays set.
        Pad().state = {};
        Pad().state.wButtons = buttons;
        Pad().state.sThumbLX = lx;
        Pad().state.bRightTrigger = rt;
        Frame(im);
        im.FireEvents();
    }

    InputManager im;
    Recorder rec;
};
} // namespace

TEST_F(InputEventsTest, HeldButtonFiresEveryFrameAndOnceMoreReleased)
{
    const WORD a = XINPUT_GAMEPAD_A;
    // Five polls give four events: pressed (2), held (3) twice, released (1). The fifth frame
    // finds the button at rest and adds nothing.
    for (WORD b : {a, a, a, WORD(0), WORD(0)})
        RunningFrame(b);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"B2:2", "B2:3", "B2:3", "B2:1"}));
}

TEST_F(InputEventsTest, SinglePollPressFiresOnceWithoutRelease)
{
    RunningFrame(XINPUT_GAMEPAD_A);
    RunningFrame(XINPUT_GAMEPAD_START); // A up again: 2 then 0, no 1
    RunningFrame(XINPUT_GAMEPAD_START);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"B2:2", "B13:2", "B13:3"}));
}

TEST_F(InputEventsTest, FixedOrderAndPayloadsOfTheMoment)
{
    const WORD held = XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_BACK | XINPUT_GAMEPAD_START | XINPUT_GAMEPAD_DPAD_UP;
    // Full deflection less the dead zone: 32767 - 7849 = 24918, over 24918.5. Using to_string here
    // gives the same rounding as the recorder's text.
    const std::string lx = std::to_string(24918.0f / 24918.5f);
    RunningFrame(held, 32767, 255);
    RunningFrame(held, 32767, 255);
    EXPECT_EQ(rec.log,
              (std::vector<std::string>{"B8:2", "B13:2", "B12:2", "B2:2", "RT:1.000000", "L:" + lx + ",0.000000",
                                        "B8:3", "B13:3", "B12:3", "B2:3", "RT:1.000000", "L:" + lx + ",0.000000"}));
    rec.log.clear();
    // Released: once more each, the stick with the values of that frame.
    RunningFrame(0);
    RunningFrame(0);
    EXPECT_EQ(rec.log,
              (std::vector<std::string>{"B8:1", "B13:1", "B12:1", "B2:1", "RT:0.000000", "L:0.000000,0.000000"}));
}
