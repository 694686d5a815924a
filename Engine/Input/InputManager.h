#pragma once
// Keyboard, mouse and one gamepad turned into the gamepad state the game
// reads: 28 button bytes and six analog values. The keyboard drives the same
// buttons through the key bindings of Config/KeyBindings.xml. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Core/KeptXMLFile.h"
#include "Engine/Platform/Win32Types.h"
#include "Engine/Platform/XInput.h"

class InputManager;

// Button indices of the gamepad state.
namespace PadButton
{
inline constexpr int X = 0, Y = 1, A = 2, B = 3, L1 = 4, R1 = 5, LD = 6, RD = 7;
inline constexpr int DUp = 8, DDown = 9, DLeft = 10, DRight = 11, Back = 12, Start = 13;
inline constexpr int LYp = 14, LYn = 15, LXp = 16, LXn = 17;
inline constexpr int RYp = 18, RYn = 19, RXp = 20, RXn = 21;
inline constexpr int LT = 22, RT = 23;
inline constexpr int MenuLeft = 24, MenuRight = 25, MenuDown = 26, MenuUp = 27;
inline constexpr int Count = 28;
} // namespace PadButton

// Indices of the analog values.
namespace PadAnalog
{
inline constexpr int LX = 0, LY = 1, RX = 2, RY = 3, LT = 4, RT = 5;
inline constexpr int Count = 6;
} // namespace PadAnalog

// Button state bytes: 0 up, 1 released, 2 pressed, 3 (and more for raw keys) held.
namespace ButtonState
{
inline constexpr std::uint8_t Up = 0, Released = 1, Pressed = 2, Held = 3;
}

// The record scripts read: button states, analog values, motor speeds.
class GamepadState
{
public:
    explicit GamepadState(InputManager& owner) : owner(owner) {}

    // Reads the pad into the button states; false (and the pad forgotten)
    // when there is none or it stopped answering.
    bool ReadPad();
    // Keyboard mode: the bound keys, the mouse as the right stick.
    void MapKeyboard();
    // Transition of a bindable button from its bound key.
    void MapKey(std::uint8_t buttonIndex, std::uint8_t& state);
    // Buttons 24 to 27 from the left stick (or its keys), one direction at a time.
    void UpdateMenuDirections(float x, float y);
    // The stick's axis for the menu directions, or the D-pad's (the arrow
    // keys) while the stick rests on that axis: -1, 0 or 1.
    float MenuAxis(float stick, int negativeButton, int positiveButton) const;

    void SetVibration(float left, float right);
    void StopVibration();

    // The one transition rule of every derived button.
    static void Transition(std::uint8_t& state, bool down)
    {
        if (down)
            state = state != ButtonState::Up ? ButtonState::Held : ButtonState::Pressed;
        else
            state = state == ButtonState::Held ? ButtonState::Released : ButtonState::Up;
    }

    void Clear();

    std::array<std::uint8_t, PadButton::Count> buttons{};
    std::array<float, PadAnalog::Count> analog{};
    float leftMotorSpeed = 0.0f;
    float rightMotorSpeed = 0.0f;
    std::int8_t padIndex = 0; // user of the connected pad, -1 when none

private:
    InputManager& owner;
};

class InputManager
{
public:
    template <int N>
    struct InputButtonEvent
    {
        std::uint8_t state = 0;
    };

    template <int N>
    struct InputAnalogEvent;

    // Where the pad is read and its motors set; the platform's by default,
    // replaced by tests.
    using PadReadFunction = Platform::DWORD (*)(Platform::DWORD user, Platform::XINPUT_STATE* state);
    using PadWriteFunction = Platform::DWORD (*)(Platform::DWORD user, Platform::XINPUT_VIBRATION* vibration);

    static InputManager& Instance();

    InputManager();
    ~InputManager();
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    // Once per frame: pad, key ageing, button states, then the message pump.
    // True when the quit message was taken.
    bool Update();
    Platform::LRESULT HandleMessage(Platform::HWND window, Platform::UINT message, Platform::WPARAM wParam,
                                    Platform::LPARAM lParam);
    // Dispatches the input events of the current gamepad state.
    void FireEvents();

    void LoadKeyBindings();
    void SaveKeyBindings();
    // Same, on another file (tools and tests).
    void LoadKeyBindings(const std::string& path);
    void SaveKeyBindings(const std::string& path);

    // -1 for a value not in the tables (nothing is inserted).
    int GetKeyCode(int keyNameIndex) const;
    int GetKeyNameIndex(int keyCode) const;
    int GetBoundKey(int buttonIndex) const;

    // The 20 bindable buttons in index order and their attribute names.
    static const std::array<std::uint8_t, 20>& BindableButtons();
    static const char* BindingName(int buttonIndex);
    static int DefaultKey(int buttonIndex);

    void SetPadFunctions(PadReadFunction read, PadWriteFunction write);

    std::vector<std::string> keyNames;
    std::unordered_map<int, int> keyCodeByName;
    std::unordered_map<int, int> keyNameByCode;
    std::int32_t padMode = 0;
    GamepadState gamepad;
    std::map<std::uint8_t, std::int32_t> keyBindings;
    std::array<std::uint8_t, 255> keyStates{};
    float prevMouseX = 0.0f, prevMouseY = 0.0f;
    float mouseX = 0.0f, mouseY = 0.0f;
    float mouseDeltaX = 0.0f, mouseDeltaY = 0.0f;
    float mouseWheel = 0.0f;
    std::string keyNameList;
    bool focus = true;

private:
    friend class GamepadState;

    void KeyUp(int code);
    void AgeKeys(bool& anyKeyDown);

    // Buttons whose file value was unusable and got the default: the file's
    // text is kept on save unless the binding was changed since.
    std::map<std::uint8_t, std::int32_t> defaultedBindings;
    // The bindings file as loaded, and the bindings it gave: saving writes
    // only what changed since.
    KeptXMLFile bindingsFile;
    std::map<std::uint8_t, std::int32_t> loadedBindings;
    PadReadFunction padRead;
    PadWriteFunction padWrite;
    // A key whose key-up came while it was not held yet: it is seen pressed,
    // then held once (so bound buttons see it), then released.
    std::array<bool, 255> pendingRelease{};
    // Keys down when the focus went: their key-up goes to another window.
    std::array<bool, 255> downAtFocusLoss{};
    bool hadFocus = true;
};

template <>
struct InputManager::InputAnalogEvent<0>
{
    float x = 0.0f, y = 0.0f;
};
template <>
struct InputManager::InputAnalogEvent<2>
{
    float x = 0.0f, y = 0.0f;
};
template <>
struct InputManager::InputAnalogEvent<4>
{
    float value = 0.0f;
};
template <>
struct InputManager::InputAnalogEvent<5>
{
    float value = 0.0f;
};
