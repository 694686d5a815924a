#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "tests/input/InputTestUtil.h"

using namespace InputTest;
using namespace Platform;

namespace
{
std::unique_ptr<InputManager> KeyboardManager()
{
    auto im = std::make_unique<InputManager>();
    Attach(*im);
    for (std::uint8_t b : InputManager::BindableButtons())
        im->keyBindings[b] = InputManager::DefaultKey(b);
    return im;
}

struct KeyFrame
{
    std::vector<Msg> messages;
    bool focus;
    int key;    // raw state of W after the frame
    int button; // state of "B_Yp" (bound to W) after the frame
};

struct KeySequence
{
    const char* name;
    std::vector<KeyFrame> frames;
};

class KeySequenceTest : public ::testing::TestWithParam<KeySequence>
{};
} // namespace

TEST_P(KeySequenceTest, KeyAndBoundButtonStates)
{
    auto im = KeyboardManager();
    int n = 0;
    for (const KeyFrame& f : GetParam().frames)
    {
        im->focus = f.focus;
        Frame(*im, f.messages);
        EXPECT_EQ(im->keyStates['W'], f.key) << "frame " << n;
        EXPECT_EQ(im->gamepad.buttons[PadButton::LYp], f.button) << "frame " << n;
        ++n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, KeySequenceTest,
    ::testing::Values(
        KeySequence{"PressHoldRelease",
                    {{{KeyDown('W')}, true, 2, 0},
                     {{}, true, 3, 2},
                     {{}, true, 4, 3},
                     {{KeyUp('W')}, true, 1, 3},
                     {{}, true, 0, 1},
                     {{}, true, 0, 0}}},
        // Down and up within one pump: seen pressed, held once for the bound
        // button, then released; never left held.
        KeySequence{"PressAndReleaseInOnePump",
                    {{{KeyDown('W'), KeyUp('W')}, true, 2, 0},
                     {{}, true, 3, 2},
                     {{}, true, 1, 0},
                     {{}, true, 0, 0},
                     {{}, true, 0, 0}}},
        KeySequence{"AutoRepeatIsNotAPress",
                    {{{KeyDown('W')}, true, 2, 0}, {{KeyRepeat('W')}, true, 3, 2}, {{KeyRepeat('W')}, true, 4, 3}}},
        KeySequence{"PressedAgainRightAfterRelease",
                    {{{KeyDown('W')}, true, 2, 0},
                     {{}, true, 3, 2},
                     {{KeyUp('W')}, true, 1, 3},
                     {{KeyDown('W')}, true, 2, 1},
                     {{}, true, 3, 3}}},
        // Let go while Alt is held: the key-up comes as a system key.
        KeySequence{"ReleasedWithAltHeld",
                    {{{KeyDown('W')}, true, 2, 0},
                     {{}, true, 3, 2},
                     {{{WM_SYSKEYUP, 'W', KF_ALTDOWN_BIT | KF_REPEAT_BIT}}, true, 1, 3},
                     {{}, true, 0, 1},
                     {{{WM_SYSKEYUP, 'W', KF_ALTDOWN_BIT | KF_REPEAT_BIT}}, true, 0, 0}}},
        // States freeze without focus; the key-up went to another window, so
        // on return the key reads released instead of held for good.
        KeySequence{"ReleasedWhileUnfocused",
                    {{{KeyDown('W')}, true, 2, 0},
                     {{}, true, 3, 2},
                     {{}, false, 3, 2},
                     {{}, false, 3, 2},
                     {{}, true, 1, 0},
                     {{}, true, 0, 0}}},
        // Pressed again in the pump that brought the focus back: kept.
        KeySequence{"PressedAsFocusReturns",
                    {{{KeyDown('W')}, true, 2, 0},
                     {{}, false, 2, 0},
                     {{KeyUp('W'), KeyDown('W')}, false, 2, 0},
                     {{}, true, 3, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputManagerTest, MouseMovesTheRightStickWithOnlyAnUpperBound)
{
    auto im = KeyboardManager();
    struct Case
    {
        int x, y;
        float rx, ry;
        int rxp, rxn;
    };
    const Case cases[] = {
        {250, 0, 1.0f, 0.0f, 2, 0}, // right by 250: capped at 1
        {0, 0, -2.5f, 0.0f, 0, 2},  // left by 250: no lower bound
        {0, -50, 0.0f, 0.5f, 0, 0}, // up by 50 (y grows downwards)
        {0, -50, 0.0f, 0.0f, 0, 0},
    };
    Frame(*im);
    for (const Case& c : cases)
    {
        Frame(*im, {MouseMove(c.x, c.y)});
        Frame(*im);
        EXPECT_FLOAT_EQ(im->gamepad.analog[PadAnalog::RX], c.rx);
        EXPECT_FLOAT_EQ(im->gamepad.analog[PadAnalog::RY], c.ry);
        EXPECT_EQ(im->gamepad.buttons[PadButton::RXp], c.rxp);
        EXPECT_EQ(im->gamepad.buttons[PadButton::RXn], c.rxn);
    }
}

TEST(InputManagerTest, MouseButtonsAndWheel)
{
    auto im = KeyboardManager();
    Frame(*im, {{WM_LBUTTONDOWN, 0, 0}, {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0}});
    EXPECT_EQ(im->keyStates[VK_LBUTTON], 2);
    EXPECT_FLOAT_EQ(im->mouseWheel, -2.0f);
    Frame(*im);
    EXPECT_FLOAT_EQ(im->mouseWheel, 0.0f);
    EXPECT_EQ(im->gamepad.buttons[PadButton::LT], 2);
    EXPECT_FLOAT_EQ(im->gamepad.analog[PadAnalog::LT], 1.0f);
    Frame(*im, {{WM_LBUTTONUP, 0, 0}});
    EXPECT_EQ(im->keyStates[VK_LBUTTON], 1);
}

TEST(InputManagerTest, PadDeadZonesAndScaling)
{
    InputManager im;
    Attach(im);
    Pad().connected = true;
    struct Case
    {
        SHORT lx;
        BYTE lt;
        SHORT ry;
        float expectLx, expectLt, expectRy;
    };
    const Case cases[] = {
        {7850, 31, 8690, 1.0f / 24918.5f, 1.0f / 225.0f, 1.0f / 24078.5f},
        {7849, 30, 8689, 0.0f, 0.0f, 0.0f},
        {32767, 255, -32768, 24918.0f / 24918.5f, 1.0f, -24079.0f / 24078.5f},
        {-7850, 0, 0, -1.0f / 24918.5f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        Pad().state = {};
        Pad().state.sThumbLX = c.lx;
        Pad().state.bLeftTrigger = c.lt;
        Pad().state.sThumbRY = c.ry;
        Frame(im);
        EXPECT_EQ(im.padMode, 1);
        EXPECT_FLOAT_EQ(im.gamepad.analog[PadAnalog::LX], c.expectLx) << c.lx;
        EXPECT_FLOAT_EQ(im.gamepad.analog[PadAnalog::LT], c.expectLt) << int(c.lt);
        EXPECT_FLOAT_EQ(im.gamepad.analog[PadAnalog::RY], c.expectRy) << c.ry;
        EXPECT_EQ(im.gamepad.buttons[PadButton::LT] != 0, c.expectLt != 0.0f);
    }
}

TEST(InputManagerTest, PadButtonsFollowTheTransitionRule)
{
    InputManager im;
    Attach(im);
    Pad().connected = true;
    const WORD pattern[] = {XINPUT_GAMEPAD_A, XINPUT_GAMEPAD_A, 0, XINPUT_GAMEPAD_A, 0, 0};
    const int expectA[] = {2, 3, 1, 3, 1, 0}; // pressed again right after release: 1, 3
    for (int i = 0; i < 6; ++i)
    {
        Pad().state.wButtons = static_cast<WORD>(pattern[i] | XINPUT_GAMEPAD_START);
        Frame(im);
        EXPECT_EQ(im.gamepad.buttons[PadButton::A], expectA[i]) << "frame " << i;
        EXPECT_EQ(im.gamepad.buttons[PadButton::Start], i == 0 ? 2 : 3);
    }
}

TEST(InputManagerTest, PadDiscoveryLossAndModeSwitching)
{
    auto im = KeyboardManager();
    Frame(*im); // user 0 is asked directly and does not answer
    EXPECT_EQ(im->gamepad.padIndex, -1);
    EXPECT_EQ(im->padMode, 0);

    Pad().connected = true; // found on the next update, idle
    Frame(*im);
    EXPECT_EQ(im->gamepad.padIndex, 0);
    EXPECT_EQ(im->padMode, 1);

    Frame(*im, {KeyDown('W')});
    Frame(*im); // idle pad and a key down: keyboard
    EXPECT_EQ(im->padMode, 0);
    Frame(*im);
    EXPECT_EQ(im->gamepad.buttons[PadButton::LYp], 3);

    Pad().state.sThumbRX = 9000; // beyond the right dead zone
    Frame(*im);
    EXPECT_EQ(im->padMode, 1);
    EXPECT_EQ(im->gamepad.buttons[PadButton::LYp], 1); // the pad does not hold W

    Pad().connected = false;
    Frame(*im);
    EXPECT_EQ(im->gamepad.padIndex, -1);
    EXPECT_EQ(im->gamepad.buttons[PadButton::RXp], 0);
}

TEST(InputManagerTest, MenuDirectionsOneAtATimeAndReleasedOnHandOver)
{
    auto im = KeyboardManager();
    Pad().connected = true;
    Frame(*im);

    Pad().state.sThumbLY = -20000; // down
    Frame(*im);
    EXPECT_EQ(im->gamepad.buttons[PadButton::MenuDown], 2);
    Pad().state.sThumbLX = -20000; // and left: the vertical one stays, no horizontal
    Frame(*im);
    EXPECT_EQ(im->gamepad.buttons[PadButton::MenuDown], 2);
    EXPECT_EQ(im->gamepad.buttons[PadButton::MenuLeft], 0);
    EXPECT_EQ(im->gamepad.buttons[PadButton::MenuRight], 0);

    Pad().state = {};
    Pad().state.sThumbLY = 20000; // up
    Frame(*im, {KeyDown('E')});
    EXPECT_EQ(im->gamepad.buttons[PadButton::MenuUp], 2);

    // The stick is let go while a key is held: the keyboard takes over, and
    // the direction must not stay pressed.
    Pad().state = {};
    for (int frame = 0; frame < 2; ++frame)
    {
        Frame(*im);
        EXPECT_EQ(im->padMode, 0);
        for (int b = PadButton::MenuLeft; b <= PadButton::MenuUp; ++b)
            EXPECT_EQ(im->gamepad.buttons[b], 0) << b;
    }
}

TEST(InputManagerTest, ArrowKeysDriveTheMenuDirectionsWhileTheStickKeysRest)
{
    auto im = KeyboardManager();
    const auto& b = im->gamepad.buttons;
    Frame(*im, {KeyDown(40)}); // the down arrow
    Frame(*im);                // its D-pad button follows a frame later, and the direction with it
    EXPECT_EQ(b[PadButton::DDown], 2);
    EXPECT_EQ(b[PadButton::MenuDown], 2);
    Frame(*im, {KeyUp(40)}); // let go: released, then up
    Frame(*im);
    Frame(*im);
    EXPECT_EQ(b[PadButton::MenuDown], 0);
    Frame(*im, {KeyDown(37)}); // the left arrow
    Frame(*im);
    EXPECT_EQ(b[PadButton::MenuLeft], 2);
    // A stick key on the same axis wins: D (right) held with the left arrow.
    Frame(*im, {KeyDown('D')});
    Frame(*im);
    EXPECT_EQ(b[PadButton::MenuRight], 2);
    EXPECT_EQ(b[PadButton::MenuLeft], 1);
}

TEST(InputManagerTest, VibrationNeedsAPad)
{
    InputManager im;
    Attach(im);
    im.gamepad.padIndex = -1;
    im.gamepad.SetVibration(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(im.gamepad.leftMotorSpeed, 0.0f);

    Pad().connected = true;
    Frame(im);
    im.gamepad.SetVibration(0.5f, 1.0f);
    im.gamepad.StopVibration();
    ASSERT_EQ(Pad().sent.size(), 2u);
    EXPECT_EQ(Pad().sent[0].wLeftMotorSpeed, 32767);
    EXPECT_EQ(Pad().sent[0].wRightMotorSpeed, 65535);
    EXPECT_EQ(Pad().sent[1].wLeftMotorSpeed, 0);
    EXPECT_FLOAT_EQ(im.gamepad.leftMotorSpeed, 0.5f); // stored speeds stay
}

TEST(InputManagerTest, VibrationSpeedsAreClampedToTheMotorRange)
{
    InputManager im;
    Attach(im);
    Pad().connected = true;
    Frame(im);
    struct Case
    {
        float in;
        WORD motor;
        float stored;
    };
    const Case cases[] = {
        {-0.5f, 0, 0.0f},  {2.0f, 65535, 1.0f},      {1e30f, 65535, 1.0f},
        {-1e30f, 0, 0.0f}, {std::nanf(""), 0, 0.0f}, {0.25f, 16383, 0.25f},
    };
    for (const Case& c : cases)
    {
        Pad().sent.clear();
        im.gamepad.SetVibration(c.in, c.in);
        ASSERT_EQ(Pad().sent.size(), 1u);
        EXPECT_EQ(Pad().sent[0].wLeftMotorSpeed, c.motor) << c.in;
        EXPECT_EQ(Pad().sent[0].wRightMotorSpeed, c.motor) << c.in;
        EXPECT_FLOAT_EQ(im.gamepad.leftMotorSpeed, c.stored) << c.in;
    }
}

TEST(InputManagerTest, UpdateStopsAtTheQuitMessage)
{
    auto im = KeyboardManager();
    PostQuitMessage(0);
    PostMessage(nullptr, WM_KEYDOWN, 'W', 0);
    EXPECT_TRUE(im->Update());
    MSG left;
    ASSERT_TRUE(PeekMessage(&left, true));
    EXPECT_EQ(left.message, WM_KEYDOWN);
    ClearMessageQueue();
}

TEST(InputManagerTest, KeyNameTables)
{
    InputManager im;
    EXPECT_EQ(im.keyNames.size(), 44u);
    EXPECT_EQ(im.GetKeyCode(0), 'A');
    EXPECT_EQ(im.GetKeyCode(35), '9');
    EXPECT_EQ(im.GetKeyCode(43), VK_BACK);
    EXPECT_EQ(im.GetKeyNameIndex(VK_RETURN), 40);
    // Shift, Control and the mouse buttons have no name; nothing is inserted.
    EXPECT_EQ(im.GetKeyNameIndex(VK_LSHIFT), -1);
    EXPECT_EQ(im.GetKeyCode(44), -1);
    EXPECT_EQ(im.keyNameByCode.size(), 44u);
    EXPECT_EQ(im.GetBoundKey(2), -1);
}
