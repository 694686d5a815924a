/*
 * Presents SDL game controllers through XInput-style calls, with a fixed table of user slots.
 * Devices enter a slot through GamepadDeviceAdded, called from outside or by the scan that
 * XInputGetState runs when its slot is empty. Each read refreshes SDL, converts the values to
 * XInput ranges and compares them with the last reading to move the packet number. Vibration
 * levels are kept per slot, apart from the pad, and RefreshVibration must be called regularly to
 * keep long rumbles alive. One mutex guards the slots and the levels.
 */
#include "Engine/Platform/XInput.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <mutex>

#include "Engine/Platform/Clock.h"

namespace Platform
{

namespace
{

// One user slot, free while controller is null. packet is not reset when a pad leaves, so the next
// pad in the slot carries on from the old number.
struct Pad
{
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    DWORD packet = 0;
    XINPUT_GAMEPAD last;
};

Pad g_pads[XUSER_MAX_COUNT];
XINPUT_VIBRATION g_vibration[XUSER_MAX_COUNT];
std::uint32_t g_rumbleSent[XUSER_MAX_COUNT] = {};
std::uint32_t g_lastScan = 0;
bool g_scanned = false;
// Recursive because XInputGetState holds it while calling GamepadDeviceAdded (through ScanDevices)
// and GamepadDeviceRemoved, which lock it again.
std::recursive_mutex g_padMutex;

// SDL's rumble runs out after this long; re-send well before.
constexpr std::uint32_t kRumbleMs = 0xFFFF;
// Leaves about 35 seconds of the 65,535 ms rumble as slack for late RefreshVibration calls.
constexpr std::uint32_t kRumbleRefreshMs = 30000;

bool Same(const XINPUT_GAMEPAD& a, const XINPUT_GAMEPAD& b)
{
    return a.wButtons == b.wButtons && a.bLeftTrigger == b.bLeftTrigger && a.bRightTrigger == b.bRightTrigger &&
           a.sThumbLX == b.sThumbLX && a.sThumbLY == b.sThumbLY && a.sThumbRX == b.sThumbRX && a.sThumbRY == b.sThumbRY;
}

void SendRumble(DWORD user)
{
    Pad& p = g_pads[user];
    if (!p.controller)
        return;
    SDL_GameControllerRumble(p.controller, g_vibration[user].wLeftMotorSpeed, g_vibration[user].wRightMotorSpeed,
                             kRumbleMs);
    g_rumbleSent[user] = TickCount();
}

// Finds pads already plugged in. Polling an empty slot every frame would walk the device list each
// time, so scans are kept at least 1000 ticks apart.
void ScanDevices()
{
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        return;
    std::uint32_t now = TickCount();
    // Unsigned subtraction stays right when the tick count wraps past zero.
    if (g_scanned && now - g_lastScan < 1000)
        return;
    g_scanned = true;
    g_lastScan = now;
    int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i)
        GamepadDeviceAdded(i);
}

} // namespace

SHORT ThumbXFromSDL(std::int16_t axis)
{
    return SHORT(axis);
}

SHORT ThumbYFromSDL(std::int16_t axis)
{
    // Widened to int because -(-32768) does not fit in 16 bits. It becomes 32768 and is clamped to
    // 32767, so full up reads 32767 and full down -32767.
    int v = -int(axis);
    return SHORT(v > 32767 ? 32767 : v);
}

BYTE TriggerFromSDL(std::int16_t axis)
{
    if (axis <= 0)
        return 0;
    // Adding half the divisor rounds to nearest: 32767 gives 255, 16384 gives 128, and 64 still
    // gives 0 while 65 gives 1.
    return BYTE((int(axis) * 255 + 16383) / 32767);
}

WORD ButtonsFromSDL(const SDLPadReading& r)
{
    static const struct
    {
        int sdl;
        WORD bit;
    } map[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, XINPUT_GAMEPAD_DPAD_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, XINPUT_GAMEPAD_DPAD_DOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT},
        {SDL_CONTROLLER_BUTTON_START, XINPUT_GAMEPAD_START},
        {SDL_CONTROLLER_BUTTON_BACK, XINPUT_GAMEPAD_BACK},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, XINPUT_GAMEPAD_LEFT_THUMB},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, XINPUT_GAMEPAD_RIGHT_THUMB},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, XINPUT_GAMEPAD_LEFT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_A, XINPUT_GAMEPAD_A},
        {SDL_CONTROLLER_BUTTON_B, XINPUT_GAMEPAD_B},
        {SDL_CONTROLLER_BUTTON_X, XINPUT_GAMEPAD_X},
        {SDL_CONTROLLER_BUTTON_Y, XINPUT_GAMEPAD_Y},
    };
    WORD bits = 0;
    for (const auto& m : map)
        if (m.sdl < int(sizeof(r.buttons)) && r.buttons[m.sdl])
            bits |= m.bit;
    return bits;
}

XINPUT_GAMEPAD GamepadFromSDL(const SDLPadReading& r)
{
    XINPUT_GAMEPAD g;
    g.wButtons = ButtonsFromSDL(r);
    g.bLeftTrigger = TriggerFromSDL(r.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT]);
    g.bRightTrigger = TriggerFromSDL(r.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]);
    g.sThumbLX = ThumbXFromSDL(r.axes[SDL_CONTROLLER_AXIS_LEFTX]);
    g.sThumbLY = ThumbYFromSDL(r.axes[SDL_CONTROLLER_AXIS_LEFTY]);
    g.sThumbRX = ThumbXFromSDL(r.axes[SDL_CONTROLLER_AXIS_RIGHTX]);
    g.sThumbRY = ThumbYFromSDL(r.axes[SDL_CONTROLLER_AXIS_RIGHTY]);
    return g;
}

// Takes a device index, which shifts as devices come and go, and stores the instance id, which
// stays with the device.
void GamepadDeviceAdded(int deviceIndex)
{
    std::lock_guard<std::recursive_mutex> lock(g_padMutex);
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) || !SDL_IsGameController(deviceIndex))
        return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A pad can be reported by both a scan and a device event; the id check keeps it from taking
    // two slots.
    for (auto& p : g_pads)
        if (p.controller && p.id == id)
            return;
    for (DWORD user = 0; user < XUSER_MAX_COUNT; ++user)
    {
        Pad& p = g_pads[user];
        if (p.controller)
            continue;
        p.controller = SDL_GameControllerOpen(deviceIndex);
        if (!p.controller)
            return;
        p.id = id;
        p.last = XINPUT_GAMEPAD();
        // A new pad counts as a change even if its first reading is all zero.
        ++p.packet;
        // Applies a level that was set while the slot was empty or left over from the previous
        // pad.
        if (g_vibration[user].wLeftMotorSpeed || g_vibration[user].wRightMotorSpeed)
            SendRumble(user);
        return;
    }
}

void GamepadDeviceRemoved(std::int32_t instanceId)
{
    std::lock_guard<std::recursive_mutex> lock(g_padMutex);
    for (auto& p : g_pads)
    {
        if (p.controller && p.id == instanceId)
        {
            SDL_GameControllerClose(p.controller);
            p.controller = nullptr;
            p.id = -1;
        }
    }
}

void CloseGamepads()
{
    std::lock_guard<std::recursive_mutex> lock(g_padMutex);
    for (auto& p : g_pads)
    {
        if (p.controller)
            SDL_GameControllerClose(p.controller);
        p.controller = nullptr;
        p.id = -1;
    }
    // Lets the next XInputGetState scan at once instead of waiting out the interval. Vibration
    // levels and packet numbers are kept.
    g_scanned = false;
}

DWORD XInputGetState(DWORD user, XINPUT_STATE* state)
{
    if (user >= XUSER_MAX_COUNT || !state)
        return ERROR_BAD_ARGUMENTS;
    std::lock_guard<std::recursive_mutex> lock(g_padMutex);
    *state = XINPUT_STATE();
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        return ERROR_DEVICE_NOT_CONNECTED;
    Pad& p = g_pads[user];
    if (!p.controller)
        ScanDevices();
    // Catches an unplugged pad before its removal event arrives. The slot is freed, and the check
    // below then reports it as not connected.
    if (p.controller && !SDL_GameControllerGetAttached(p.controller))
        GamepadDeviceRemoved(p.id);
    if (!p.controller)
        return ERROR_DEVICE_NOT_CONNECTED;
    // The pad is read before the message pump runs: fetch fresh values.
    SDL_GameControllerUpdate();
    // Starts zeroed, so buttons or axes that the SDL headers in use do not define read as released
    // or centred. The loops stop at the smaller of the two sizes.
    SDLPadReading r;
    for (int b = 0; b < int(sizeof(r.buttons)) && b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        r.buttons[b] = SDL_GameControllerGetButton(p.controller, SDL_GameControllerButton(b)) != 0;
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX && a < 6; ++a)
        r.axes[a] = SDL_GameControllerGetAxis(p.controller, SDL_GameControllerAxis(a));
    XINPUT_GAMEPAD g = GamepadFromSDL(r);
    // The number moves only when the converted values differ, so stick or trigger changes lost in
    // rounding do not count.
    if (!Same(g, p.last))
    {
        ++p.packet;
        p.last = g;
    }
    state->dwPacketNumber = p.packet;
    state->Gamepad = g;
    return ERROR_SUCCESS;
}

DWORD XInputSetState(DWORD user, XINPUT_VIBRATION* vibration)
{
    if (user >= XUSER_MAX_COUNT || !vibration)
        return ERROR_BAD_ARGUMENTS;
    std::lock_guard<std::recursive_mutex> lock(g_padMutex);
    // Stored before the connection check, so the level survives a "not connected" result and is
    // sent when a pad arrives.
    g_vibration[user] = *vibration;
    Pad& p = g_pads[user];
    if (!p.controller)
        return ERROR_DEVICE_NOT_CONNECTED;
    SendRumble(user);
    return ERROR_SUCCESS;
}

XINPUT_VIBRATION XInputGetVibration(DWORD user)
{
    std::lock_guard<std::recursive_mutex> lock(g_padMutex);
    return user < XUSER_MAX_COUNT ? g_vibration[user] : XINPUT_VIBRATION();
}

void RefreshVibration()
{
    std::lock_guard<std::recursive_mutex> lock(g_padMutex);
    std::uint32_t now = TickCount();
    for (DWORD user = 0; user < XUSER_MAX_COUNT; ++user)
    {
        if (!g_pads[user].controller)
            continue;
        // Stopped motors need no refresh: XInputSetState has already sent the zero level.
        if (!g_vibration[user].wLeftMotorSpeed && !g_vibration[user].wRightMotorSpeed)
            continue;
        if (now - g_rumbleSent[user] >= kRumbleRefreshMs)
            SendRumble(user);
    }
}

} // namespace Platform
