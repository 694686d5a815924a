/*
 * Checks the translation from SDL's controller values to XInput's, first field by field and then
 * for a whole pad, and after that the XInput calls themselves. The conversion tests are pure
 * arithmetic on an SDLPadReading and need no device. The last test brings up the controller part
 * of the platform and covers absent pads, bad arguments and the stored vibration level.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "Engine/Platform/Platform.h"
#include "Engine/Platform/XInput.h"

using namespace Platform;

TEST(GamepadConversion, SticksKeepRangeWithUpPositive)
{
    // SDL counts down as positive and XInput up, so Y changes sign while X passes through.
    // Negating -32768 would give 32768, which a SHORT cannot hold, so the expected value stops at
    // 32767.
    struct Case
    {
        std::int16_t sdl;
        SHORT x, y;
    } cases[] = {
        {0, 0, 0}, {32767, 32767, -32767}, {-32768, -32768, 32767}, {-1, -1, 1}, {1000, 1000, -1000},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ThumbXFromSDL(c.sdl), c.x) << c.sdl;
        EXPECT_EQ(ThumbYFromSDL(c.sdl), c.y) << c.sdl;
    }
}

TEST(GamepadConversion, TriggersScaleTo0To255)
{
    // Negative readings give 0. For the middle, 16384 * 255 / 32767 is about 127.5 and 128 is
    // expected, so that formula with its fraction cut off would fail.
    struct Case
    {
        std::int16_t sdl;
        BYTE expected;
    } cases[] = {{0, 0}, {-500, 0}, {-32768, 0}, {32767, 255}, {16384, 128}, {3855, 30}, {129, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(TriggerFromSDL(c.sdl), c.expected) << c.sdl;
}

TEST(GamepadConversion, ButtonsAndAxesLandInTheirFields)
{
    struct Case
    {
        int sdlButton;
        WORD bit;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, XINPUT_GAMEPAD_A},
        {SDL_CONTROLLER_BUTTON_B, XINPUT_GAMEPAD_B},
        {SDL_CONTROLLER_BUTTON_X, XINPUT_GAMEPAD_X},
        {SDL_CONTROLLER_BUTTON_Y, XINPUT_GAMEPAD_Y},
        {SDL_CONTROLLER_BUTTON_BACK, XINPUT_GAMEPAD_BACK},
        {SDL_CONTROLLER_BUTTON_START, XINPUT_GAMEPAD_START},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, XINPUT_GAMEPAD_LEFT_THUMB},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, XINPUT_GAMEPAD_RIGHT_THUMB},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, XINPUT_GAMEPAD_LEFT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, XINPUT_GAMEPAD_DPAD_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, XINPUT_GAMEPAD_DPAD_DOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT},
        {SDL_CONTROLLER_BUTTON_GUIDE, 0}, // no XInput bit
    };
    for (const auto& c : cases)
    {
        // A fresh reading for each case leaves one button down, and comparing the whole mask also
        // catches a stray extra bit.
        SDLPadReading r;
        r.buttons[c.sdlButton] = true;
        EXPECT_EQ(ButtonsFromSDL(r), c.bit) << "SDL button " << c.sdlButton;
    }

    SDLPadReading r;
    r.buttons[SDL_CONTROLLER_BUTTON_A] = r.buttons[SDL_CONTROLLER_BUTTON_START] = true;
    r.axes[SDL_CONTROLLER_AXIS_LEFTX] = 12000;
    r.axes[SDL_CONTROLLER_AXIS_LEFTY] = -20000; // pushed up
    r.axes[SDL_CONTROLLER_AXIS_RIGHTX] = -9000;
    r.axes[SDL_CONTROLLER_AXIS_RIGHTY] = 9000; // pulled down
    r.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT] = 32767;
    r.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] = 0;
    XINPUT_GAMEPAD g = GamepadFromSDL(r);
    // Buttons held together combine into one mask.
    EXPECT_EQ(g.wButtons, XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_START);
    EXPECT_EQ(g.sThumbLX, 12000);
    // The vertical axes change sign on the way: -20000 becomes 20000, and 9000 on the right stick
    // becomes -9000.
    EXPECT_EQ(g.sThumbLY, 20000);
    EXPECT_EQ(g.sThumbRX, -9000);
    EXPECT_EQ(g.sThumbRY, -9000);
    EXPECT_EQ(g.bLeftTrigger, 255);
    EXPECT_EQ(g.bRightTrigger, 0);
}

TEST(Gamepad, NoPadIsNotConnectedAndVibrationLevelPersists)
{
    ASSERT_TRUE(Platform::Init(INIT_GAMECONTROLLER));
    XINPUT_STATE s;
    // Filled with ones beforehand so that the zero checked after the loop has to be written by
    // XInputGetState.
    s.Gamepad.wButtons = 0xFFFF;
    for (DWORD user = 0; user < XUSER_MAX_COUNT; ++user)
    {
        // A pad plugged into the test machine would make the expected error wrong, so the check is
        // made when SDL sees none.
        if (SDL_NumJoysticks() == 0)
        {
            EXPECT_EQ(XInputGetState(user, &s), ERROR_DEVICE_NOT_CONNECTED);
        }
    }
    EXPECT_EQ(s.Gamepad.wButtons, 0); // zeroed when absent
    // Users run from 0 to 3, so 4 is the first index out of range.
    EXPECT_EQ(XInputGetState(4, &s), ERROR_BAD_ARGUMENTS);
    EXPECT_EQ(XInputGetState(0, nullptr), ERROR_BAD_ARGUMENTS);

    XINPUT_VIBRATION v;
    v.wLeftMotorSpeed = 65535;
    v.wRightMotorSpeed = 32767;
    // The result is not checked, as there may be no pad; what counts is that the level can be read
    // back.
    XInputSetState(0, &v);
    EXPECT_EQ(XInputGetVibration(0).wLeftMotorSpeed, 65535);
    EXPECT_EQ(XInputGetVibration(0).wRightMotorSpeed, 32767);
    // Levels are kept per user: setting user 0 leaves user 1 at zero.
    EXPECT_EQ(XInputGetVibration(1).wLeftMotorSpeed, 0);
    // A value-initialised struct has both motors at zero, which clears the level for whatever runs
    // next.
    v = XINPUT_VIBRATION();
    XInputSetState(0, &v);
    EXPECT_EQ(XInputGetVibration(0).wLeftMotorSpeed, 0);
    Platform::Shutdown();
}
