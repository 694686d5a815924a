#pragma once
// Gamepads in the shape the input manager reads them: up to four pads by
// user index, button bits, sticks as signed 16-bit with up positive,
// triggers 0..255, and vibration that lasts until changed.
#include <cstdint>

#include "Engine/Platform/Win32Types.h"

namespace Platform
{

constexpr DWORD XUSER_MAX_COUNT = 4;

constexpr WORD XINPUT_GAMEPAD_DPAD_UP = 0x0001;
constexpr WORD XINPUT_GAMEPAD_DPAD_DOWN = 0x0002;
constexpr WORD XINPUT_GAMEPAD_DPAD_LEFT = 0x0004;
constexpr WORD XINPUT_GAMEPAD_DPAD_RIGHT = 0x0008;
constexpr WORD XINPUT_GAMEPAD_START = 0x0010;
constexpr WORD XINPUT_GAMEPAD_BACK = 0x0020;
constexpr WORD XINPUT_GAMEPAD_LEFT_THUMB = 0x0040;
constexpr WORD XINPUT_GAMEPAD_RIGHT_THUMB = 0x0080;
constexpr WORD XINPUT_GAMEPAD_LEFT_SHOULDER = 0x0100;
constexpr WORD XINPUT_GAMEPAD_RIGHT_SHOULDER = 0x0200;
constexpr WORD XINPUT_GAMEPAD_A = 0x1000;
constexpr WORD XINPUT_GAMEPAD_B = 0x2000;
constexpr WORD XINPUT_GAMEPAD_X = 0x4000;
constexpr WORD XINPUT_GAMEPAD_Y = 0x8000;

constexpr SHORT XINPUT_GAMEPAD_LEFT_THUMB_DEADZONE = 7849;
constexpr SHORT XINPUT_GAMEPAD_RIGHT_THUMB_DEADZONE = 8689;
constexpr BYTE XINPUT_GAMEPAD_TRIGGER_THRESHOLD = 30;

struct XINPUT_GAMEPAD
{
    WORD wButtons = 0;
    BYTE bLeftTrigger = 0;
    BYTE bRightTrigger = 0;
    SHORT sThumbLX = 0;
    SHORT sThumbLY = 0;
    SHORT sThumbRX = 0;
    SHORT sThumbRY = 0;
};

struct XINPUT_STATE
{
    DWORD dwPacketNumber = 0; // changes whenever the pad's state changes
    XINPUT_GAMEPAD Gamepad;
};

struct XINPUT_VIBRATION
{
    WORD wLeftMotorSpeed = 0;  // low-frequency motor
    WORD wRightMotorSpeed = 0; // high-frequency motor
};

// ERROR_SUCCESS when a pad is connected at userIndex (0..3) and state was
// filled; ERROR_DEVICE_NOT_CONNECTED otherwise (state is zeroed);
// ERROR_BAD_ARGUMENTS for a bad index or null state.
DWORD XInputGetState(DWORD userIndex, XINPUT_STATE* state);
// Sets both motors; the level lasts until it is changed. Same results.
DWORD XInputSetState(DWORD userIndex, XINPUT_VIBRATION* vibration);
// The level last set for a user index (kept while no pad is connected too).
XINPUT_VIBRATION XInputGetVibration(DWORD userIndex);

// ---- Conversion from SDL's game-controller values (pure) -------------------
// SDL stick axes are -32768..32767 with y positive down.
SHORT ThumbXFromSDL(std::int16_t axis);
SHORT ThumbYFromSDL(std::int16_t axis); // flipped: up positive
// SDL triggers are 0..32767; negative values count as released.
BYTE TriggerFromSDL(std::int16_t axis);

// One pad's raw SDL readings, indexed by SDL_GameControllerButton and
// SDL_GameControllerAxis.
struct SDLPadReading
{
    bool buttons[21] = {};
    std::int16_t axes[6] = {};
};
WORD ButtonsFromSDL(const SDLPadReading& reading);
XINPUT_GAMEPAD GamepadFromSDL(const SDLPadReading& reading);

// Opens pads as SDL reports them (called by the pump for device events and by
// XInputGetState when no pad is open). Pads take the lowest free user index.
void GamepadDeviceAdded(int sdlDeviceIndex);
void GamepadDeviceRemoved(std::int32_t sdlInstanceId);
// Re-sends vibration levels before SDL's rumble duration runs out.
void RefreshVibration();
// Closes every pad (shutdown).
void CloseGamepads();

} // namespace Platform
