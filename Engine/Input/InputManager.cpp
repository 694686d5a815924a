/*
 * Collects window messages and XInput polls and turns them into the button bytes and analog values
 * of GamepadState. HandleMessage records raw key and mouse state. Update then ages the keys, picks
 * the pad or the keyboard as the source, derives the buttons and pumps messages last, so a key
 * pressed during one Update reaches the buttons in the next. FireEvents dispatches whatever state
 * the last Update left. The key bindings tie raw keys to buttons: they are loaded from XML into
 * keyBindings, read by MapKey, and written back when they have changed.
 */
#include "Engine/Input/InputManager.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/EventHandler.h"
#include "Engine/Core/Events.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Input/MenuManager.h"
#include "Engine/Platform/Messages.h"

using namespace Platform;

namespace
{
constexpr const char* kBindingsPath = "Config/KeyBindings.xml";

// One row of the key table. The row's position, not its code, is the key name index used by
// GetKeyCode and GetKeyNameIndex.
struct KeyName
{
    const char* name;
    int code;
};

// Row order is part of the contract, since the constructor numbers the names by it: letters take 0
// to 25, digits 26 to 35, and the named keys 36 (Up) to 43 (Backspace). Inserting a row shifts the
// index of those after it.
std::vector<KeyName> KeyNameTable()
{
    static const char* const letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                          "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    std::vector<KeyName> table;
    // Virtual-key codes of letters and digits equal their ASCII characters, so row 2 gets 'A' + 2
    // = 67, the code of C.
    for (int i = 0; i < 26; ++i)
        table.push_back({letters[i], 'A' + i});
    for (int i = 0; i < 10; ++i)
        table.push_back({digits[i], '0' + i});
    table.push_back({"Up", VK_UP});
    table.push_back({"Down", VK_DOWN});
    table.push_back({"Left", VK_LEFT});
    table.push_back({"Right", VK_RIGHT});
    table.push_back({"Return", VK_RETURN});
    table.push_back({"Escape", VK_ESCAPE});
    table.push_back({"Space", VK_SPACE});
    table.push_back({"Backspace", VK_BACK});
    return table;
}

// Ties a button index to its attribute in the bindings file and to the key used when that
// attribute is absent or unusable.
struct Binding
{
    std::uint8_t button;
    const char* name;
    int defaultKey;
};

// The indices jump from 17 to 22 because 18 to 21 follow the mouse or right stick, and 24 to 27
// are derived in UpdateMenuDirections. A row number is therefore not a button index.
constexpr Binding kBindings[20] = {
    {0, "B_X", '1'},          {1, "B_Y", '2'},
    {2, "B_A", '3'},          {3, "B_B", '4'},
    {4, "B_L1", 'Q'},         {5, "B_R1", 'E'},
    {6, "B_LD", VK_LSHIFT},   {7, "B_RD", VK_LCONTROL},
    {8, "B_DUp", VK_UP},      {9, "B_DDown", VK_DOWN},
    {10, "B_DLeft", VK_LEFT}, {11, "B_DRight", VK_RIGHT},
    {12, "B_Back", VK_BACK},  {13, "B_Start", VK_RETURN},
    {14, "B_Yp", 'W'},        {15, "B_Yn", 'S'},
    {16, "B_Xp", 'D'},        {17, "B_Xn", 'A'},
    {22, "B_LT", VK_LBUTTON}, {23, "B_RT", VK_RBUTTON},
};

// Searches by button index because rows and indices part after 17: button 22 sits in row 18. Gives
// null for a button without a binding, such as 18.
const Binding* FindBinding(int button)
{
    for (const Binding& b : kBindings)
        if (b.button == button)
            return &b;
    return nullptr;
}

// Pad activity thresholds and scales.
constexpr int kLeftDeadZone = 7849;
constexpr int kRightDeadZone = 8689;
constexpr int kTriggerThreshold = 30;

// Takes the dead zone off and stretches the rest, so the value grows from 0 at its edge instead of
// jumping. With a dead zone of 7849 the range is 24918.5, and 20000 gives 12151 / 24918.5, about
// 0.49. The half in 32767.5 splits the difference between the two unequal ends of a signed 16-bit
// axis, so both land within a hair of 1 and -1.
float StickAxis(int v, int deadZone)
{
    const float range = 32767.5f - static_cast<float>(deadZone);
    if (v > deadZone)
        return static_cast<float>(v - deadZone) / range;
    if (v < -deadZone)
        return static_cast<float>(v + deadZone) / range;
    return 0.0f;
}

float Trigger(int t)
{
    return t <= kTriggerThreshold ? 0.0f : static_cast<float>(t - kTriggerThreshold) / 225.0f;
}

// Uses the same thresholds as StickAxis and Trigger, so a stick resting inside its dead zone
// doesn't take control away from the keyboard.
bool PadActive(const XINPUT_GAMEPAD& g)
{
    auto beyond = [](int v, int dz) { return v > dz || v < -dz; };
    return g.wButtons != 0 || g.bLeftTrigger > kTriggerThreshold || g.bRightTrigger > kTriggerThreshold ||
           beyond(g.sThumbLX, kLeftDeadZone) || beyond(g.sThumbLY, kLeftDeadZone) ||
           beyond(g.sThumbRX, kRightDeadZone) || beyond(g.sThumbRY, kRightDeadZone);
}

// Text of a binding attribute as a key code: a whole decimal number
// within 0..254, else nothing usable.
bool ParseKeyCode(const char* text, int& code)
{
    if (!text || !*text)
        return false;
    // strtol sets errno on overflow but doesn't clear it on success, so a value left by an earlier
    // call would reject good text.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // strtol skips leading blanks by itself; this does the same for trailing ones, so "65 " is
    // accepted while "65x" still fails below.
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    // 254 is the last index of keyStates. On failure code is left as the caller set it.
    if (errno != 0 || end == text || (end && *end != '\0') || v < 0 || v > 254)
        return false;
    code = static_cast<int>(v);
    return true;
}
} // namespace

// ---------------------------------------------------------------------------
// GamepadState

void GamepadState::Clear()
{
    // Wipes the history that Transition works from, so a held button drops straight to Up without
    // passing through Released. The motor speeds and padIndex are kept.
    buttons.fill(0);
    analog.fill(0.0f);
}

// Refreshes buttons and analog values from one poll of the pad. On false the caller falls back to
// MapKeyboard within the same update.
bool GamepadState::ReadPad()
{
    if (padIndex == -1)
        return false;
    XINPUT_STATE state{};
    if (owner.padRead(static_cast<DWORD>(padIndex), &state) != ERROR_SUCCESS)
    {
        // Forgetting the pad makes the next Update probe the user slots again; clearing keeps its
        // last buttons from staying held.
        padIndex = -1;
        Clear();
        return false;
    }
    const XINPUT_GAMEPAD& g = state.Gamepad;
    // Entry i is the mask for button index i, so this order has to match PadButton 0 to 13.
    static constexpr WORD bits[14] = {
        XINPUT_GAMEPAD_X,
        XINPUT_GAMEPAD_Y,
        XINPUT_GAMEPAD_A,
        XINPUT_GAMEPAD_B,
        XINPUT_GAMEPAD_LEFT_SHOULDER,
        XINPUT_GAMEPAD_RIGHT_SHOULDER,
        XINPUT_GAMEPAD_LEFT_THUMB,
        XINPUT_GAMEPAD_RIGHT_THUMB,
        XINPUT_GAMEPAD_DPAD_UP,
        XINPUT_GAMEPAD_DPAD_DOWN,
        XINPUT_GAMEPAD_DPAD_LEFT,
        XINPUT_GAMEPAD_DPAD_RIGHT,
        XINPUT_GAMEPAD_BACK,
        XINPUT_GAMEPAD_START,
    };
    for (int i = 0; i < 14; ++i)
        Transition(buttons[i], (g.wButtons & bits[i]) != 0);

    analog[PadAnalog::LT] = Trigger(g.bLeftTrigger);
    analog[PadAnalog::RT] = Trigger(g.bRightTrigger);
    // The trigger buttons follow the scaled value, so they go down at the same point where the
    // analog value leaves 0.
    Transition(buttons[PadButton::LT], analog[PadAnalog::LT] != 0.0f);
    Transition(buttons[PadButton::RT], analog[PadAnalog::RT] != 0.0f);

    const float lx = StickAxis(g.sThumbLX, kLeftDeadZone);
    const float ly = StickAxis(g.sThumbLY, kLeftDeadZone);
    analog[PadAnalog::LX] = lx;
    analog[PadAnalog::LY] = ly;
    // Each half axis is a button of its own. A centred stick releases both, and a flick from right
    // to left releases one and presses the other in the same update.
    Transition(buttons[PadButton::LXp], lx > 0.0f);
    Transition(buttons[PadButton::LXn], lx < 0.0f);
    Transition(buttons[PadButton::LYp], ly > 0.0f);
    Transition(buttons[PadButton::LYn], ly < 0.0f);
    // Has to follow the button loop, because MenuAxis reads the D-pad bytes of this update when
    // the stick is at rest.
    UpdateMenuDirections(MenuAxis(lx, PadButton::DLeft, PadButton::DRight),
                         MenuAxis(ly, PadButton::DDown, PadButton::DUp));

    const float rx = StickAxis(g.sThumbRX, kRightDeadZone);
    const float ry = StickAxis(g.sThumbRY, kRightDeadZone);
    analog[PadAnalog::RX] = rx;
    analog[PadAnalog::RY] = ry;
    Transition(buttons[PadButton::RXp], rx > 0.0f);
    Transition(buttons[PadButton::RXn], rx < 0.0f);
    Transition(buttons[PadButton::RYp], ry > 0.0f);
    Transition(buttons[PadButton::RYn], ry < 0.0f);
    return true;
}

// The direction that went down first keeps control: with MenuUp down, a push that turns diagonal
// doesn't press MenuLeft or MenuRight. If both axes leave rest together, x is looked at first and
// wins.
void GamepadState::UpdateMenuDirections(float x, float y)
{
    auto down = [&](int b) { return buttons[b] >= ButtonState::Pressed; };
    if (x != 0.0f)
    {
        const bool vertical = down(PadButton::MenuDown) || down(PadButton::MenuUp);
        Transition(buttons[PadButton::MenuLeft], !vertical && x < 0.0f);
        Transition(buttons[PadButton::MenuRight], !vertical && x > 0.0f);
    }
    else if (y != 0.0f)
    {
        const bool horizontal = down(PadButton::MenuLeft) || down(PadButton::MenuRight);
        Transition(buttons[PadButton::MenuDown], !horizontal && y < 0.0f);
        Transition(buttons[PadButton::MenuUp], !horizontal && y > 0.0f);
    }
    else
    {
        // Relies on the four menu directions having consecutive indices, 24 to 27.
        for (int b = PadButton::MenuLeft; b <= PadButton::MenuUp; ++b)
            Transition(buttons[b], false);
    }
}

// Leaves the button byte as it is when the button has no binding or its code lies outside
// keyStates.
void GamepadState::MapKey(std::uint8_t buttonIndex, std::uint8_t& state)
{
    auto it = owner.keyBindings.find(buttonIndex);
    if (it == owner.keyBindings.end() || it->second < 0 || it->second > 254)
        return;
    // Testing for Held catches fresh presses too: AgeKeys runs earlier in the same Update and has
    // already raised them from 2 to 3. The button itself then starts at Pressed through
    // Transition.
    Transition(state, owner.keyStates[static_cast<std::size_t>(it->second)] >= ButtonState::Held);
}

// The bound buttons come first, because the analog values and menu directions below are computed
// from their bytes.
void GamepadState::MapKeyboard()
{
    // The fourteen digital buttons come in the order FireEvents dispatches them. Each call writes
    // its own byte, and two buttons bound to one key both follow it.
    static constexpr std::uint8_t order[20] = {8, 9, 10, 11, 13, 12, 6, 7, 4, 5, 2, 3, 0, 1, 14, 15, 16, 17, 22, 23};
    for (std::uint8_t b : order)
        MapKey(b, buttons[b]);

    auto down = [&](int b) { return buttons[b] >= ButtonState::Pressed; };
    analog[PadAnalog::LT] = down(PadButton::LT) ? 1.0f : 0.0f;
    analog[PadAnalog::RT] = down(PadButton::RT) ? 1.0f : 0.0f;
    // Opposite keys held together cancel out to 0.
    analog[PadAnalog::LX] = (down(PadButton::LXp) ? 1.0f : 0.0f) - (down(PadButton::LXn) ? 1.0f : 0.0f);
    analog[PadAnalog::LY] = (down(PadButton::LYp) ? 1.0f : 0.0f) - (down(PadButton::LYn) ? 1.0f : 0.0f);

    // The mouse movement of this update stands in for the right stick; Update has already scaled
    // it and turned y so that up is positive. When the mouse stops, the deltas are 0 and the four
    // buttons below are released.
    const float rx = owner.mouseDeltaX;
    const float ry = owner.mouseDeltaY;
    analog[PadAnalog::RX] = rx;
    analog[PadAnalog::RY] = ry;
    Transition(buttons[PadButton::RXp], rx > 0.0f);
    Transition(buttons[PadButton::RXn], rx < 0.0f);
    Transition(buttons[PadButton::RYp], ry > 0.0f);
    Transition(buttons[PadButton::RYn], ry < 0.0f);

    // The stick keys (and the arrows) drive the menu directions as the stick
    // does, one axis at a time, so a keyboard player can move through the
    // shop's grid; all four are released when none is down (also on a pad
    // hand-over).
    UpdateMenuDirections(MenuAxis(analog[PadAnalog::LX], PadButton::DLeft, PadButton::DRight),
                         MenuAxis(analog[PadAnalog::LY], PadButton::DDown, PadButton::DUp));
}

// The stick value passes through unrounded, for example 0.3, which is enough because
// UpdateMenuDirections looks at its sign alone.
float GamepadState::MenuAxis(float stick, int negativeButton, int positiveButton) const
{
    if (stick != 0.0f)
        return stick;
    auto down = [&](int b) { return buttons[static_cast<std::size_t>(b)] >= ButtonState::Pressed; };
    return (down(positiveButton) ? 1.0f : 0.0f) - (down(negativeButton) ? 1.0f : 0.0f);
}

// Without a pad nothing is stored either, so a pad found later starts without these speeds.
void GamepadState::SetVibration(float left, float right)
{
    if (padIndex == -1)
        return;
    // Speeds outside 0..1 (or NaN) would not fit the motor word.
    auto clamp = [](float s) { return s > 0.0f ? (s < 1.0f ? s : 1.0f) : 0.0f; };
    leftMotorSpeed = clamp(left);
    rightMotorSpeed = clamp(right);
    XINPUT_VIBRATION v{};
    // Scales 0..1 to the full 16-bit motor word; 0.5 becomes 32767 as the fraction is cut off.
    v.wLeftMotorSpeed = static_cast<WORD>(leftMotorSpeed * 65535.0f);
    v.wRightMotorSpeed = static_cast<WORD>(rightMotorSpeed * 65535.0f);
    owner.padWrite(static_cast<DWORD>(padIndex), &v);
}

// Silences the motors but leaves leftMotorSpeed and rightMotorSpeed at the last values set.
void GamepadState::StopVibration()
{
    if (padIndex == -1)
        return;
    XINPUT_VIBRATION v{};
    owner.padWrite(static_cast<DWORD>(padIndex), &v);
}

// ---------------------------------------------------------------------------
// InputManager

InputManager& InputManager::Instance()
{
    static InputManager instance;
    return instance;
}

// gamepad receives a reference to an object still under construction, which works because its
// constructor stores the reference and reads nothing through it.
InputManager::InputManager() : gamepad(*this), padRead(&Platform::XInputGetState), padWrite(&Platform::XInputSetState)
{
    const std::vector<KeyName> table = KeyNameTable();
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        // One position links the three containers: "A" is entry 0 of keyNames, keyCodeByName[0] is
        // 65 and keyNameByCode[65] is 0.
        keyNames.emplace_back(table[i].name);
        keyCodeByName[static_cast<int>(i)] = table[i].code;
        keyNameByCode[table[i].code] = static_cast<int>(i);
    }
}

InputManager::~InputManager()
{
    // XInput motors keep their last speed until written again, so they would go on running after
    // the manager is gone.
    gamepad.StopVibration();
}

// Both pointers are called without a check and must not be null. The current padIndex is kept and
// used with the new functions.
void InputManager::SetPadFunctions(PadReadFunction read, PadWriteFunction write)
{
    padRead = read;
    padWrite = write;
}

const std::array<std::uint8_t, 20>& InputManager::BindableButtons()
{
    // Built from kBindings on the first call, so the table stays the one place where bindable
    // buttons are listed.
    static const std::array<std::uint8_t, 20> buttons = [] {
        std::array<std::uint8_t, 20> a{};
        for (int i = 0; i < 20; ++i)
            a[static_cast<std::size_t>(i)] = kBindings[i].button;
        return a;
    }();
    return buttons;
}

// Gives an empty string, not null, for a button that can't be bound.
const char* InputManager::BindingName(int buttonIndex)
{
    const Binding* b = FindBinding(buttonIndex);
    return b ? b->name : "";
}

int InputManager::DefaultKey(int buttonIndex)
{
    const Binding* b = FindBinding(buttonIndex);
    return b ? b->defaultKey : -1;
}

int InputManager::GetKeyCode(int keyNameIndex) const
{
    auto it = keyCodeByName.find(keyNameIndex);
    return it == keyCodeByName.end() ? -1 : it->second;
}

// A key may be bound and still have no name here: the left shift default of button 6 is not in the
// name table, so it gives -1.
int InputManager::GetKeyNameIndex(int keyCode) const
{
    auto it = keyNameByCode.find(keyCode);
    return it == keyNameByCode.end() ? -1 : it->second;
}

int InputManager::GetBoundKey(int buttonIndex) const
{
    // Checked before the cast, which would wrap 256 to 0 and return the key of button 0.
    if (buttonIndex < 0 || buttonIndex > 255)
        return -1;
    auto it = keyBindings.find(static_cast<std::uint8_t>(buttonIndex));
    return it == keyBindings.end() ? -1 : it->second;
}

// Moves each raw key on by one update; a key held down counts up from 2. A key tapped within one
// pump reads 2 afterwards, 3 in the next update, 1 in the one after and then 0. anyKeyDown is only
// ever set to true, so the caller must start it at false.
void InputManager::AgeKeys(bool& anyKeyDown)
{
    for (std::size_t k = 0; k < keyStates.size(); ++k)
    {
        std::uint8_t& s = keyStates[k];
        if (s >= ButtonState::Pressed)
        {
            anyKeyDown = true;
            // The test for Held delays a pending release by one update, since MapKey ignores a key
            // that never reaches 3.
            if (pendingRelease[k] && s >= ButtonState::Held)
            {
                s = ButtonState::Released;
                pendingRelease[k] = false;
            }
            else if (s != 255)
                ++s;
        }
        else if (s == ButtonState::Released)
            s = ButtonState::Up;
    }
}

// The order matters: ageing comes before the button step, which needs Held keys, and the pump
// comes last, so its messages are handled by the next call. Without focus, ageing and the button
// step are skipped.
bool InputManager::Update()
{
    // 1. Pad discovery.
    if (gamepad.padIndex == -1)
    {
        // XInput has four user slots; the first that answers is taken.
        for (DWORD user = 0; user < 4; ++user)
        {
            XINPUT_STATE probe{};
            if (padRead(user, &probe) == ERROR_SUCCESS)
            {
                gamepad.padIndex = static_cast<std::int8_t>(user);
                // Button bytes left by the keyboard would otherwise turn into Held or Released
                // when the pad takes over.
                gamepad.Clear();
                padMode = 1;
                break;
            }
        }
    }

    if (focus)
    {
        // 3. Mouse; only the upper bound is applied, as the game is tuned to it.
        if (!hadFocus)
        {
            // Movement made while away is not a stick deflection.
            prevMouseX = mouseX;
            prevMouseY = mouseY;
        }
        // 100 pixels count as a full deflection: 50 gives 0.5 and 250 gives 1, while -250 gives
        // -2.5.
        auto scale = [](float d) { return d > 100.0f ? 1.0f : d / 100.0f; };
        mouseDeltaX = scale(mouseX - prevMouseX);
        // Subtracted the other way round because window y grows downwards, while up is positive on
        // a stick.
        mouseDeltaY = scale(prevMouseY - mouseY);
        prevMouseX = mouseX;
        prevMouseY = mouseY;
        // The wheel is summed by the pump at the end of Update, so readers have from then until
        // this line of the next focused Update.
        mouseWheel = 0.0f;

        // 4. Key ageing.
        bool anyKeyDown = false;
        AgeKeys(anyKeyDown);

        // Keys down when the focus went were released in another window,
        // which kept their key-up: on return they read released. Keys pressed
        // again since the focus came back are left alone.
        if (!hadFocus)
        {
            for (std::size_t k = 0; k < keyStates.size(); ++k)
            {
                if (downAtFocusLoss[k] && keyStates[k] >= ButtonState::Pressed)
                {
                    // Set after AgeKeys has run, so Released stays readable for this update
                    // instead of being aged to Up at once.
                    keyStates[k] = ButtonState::Released;
                    pendingRelease[k] = false;
                }
                downAtFocusLoss[k] = false;
            }
        }

        // 5. Pad poll and activity.
        bool active = false;
        // This poll decides which device leads; ReadPad polls again for the button bytes. padIndex
        // starts at 0, so the first Update tries user 0 here without probing, and the probe begins
        // one update after that fails. With the pad idle and no key down, padMode stays as it was.
        if (gamepad.padIndex != -1)
        {
            XINPUT_STATE state{};
            if (padRead(static_cast<DWORD>(gamepad.padIndex), &state) != ERROR_SUCCESS)
            {
                gamepad.padIndex = -1;
                gamepad.Clear();
            }
            else if (PadActive(state.Gamepad))
            {
                active = true;
                padMode = 1;
            }
        }
        // 6. Idle or absent pad and a key down: keyboard mode.
        if (!active && anyKeyDown)
            padMode = 0;

        // 7. Button states.
        if (padMode == 0 || !gamepad.ReadPad())
            gamepad.MapKeyboard();
    }
    else if (hadFocus)
    {
        // Runs on the one update that notices the loss, because hadFocus turns false just below.
        for (std::size_t k = 0; k < keyStates.size(); ++k)
            downAtFocusLoss[k] = keyStates[k] >= ButtonState::Pressed;
    }
    // Updated after both tests of it, so the loss and the return of focus are each handled once.
    hadFocus = focus;

    // 8. Pump: a quit message ends it and leaves later messages queued.
    return PumpMessages();
}

void InputManager::KeyUp(int code)
{
    if (code < 0 || code > 254)
        return;
    std::uint8_t& s = keyStates[static_cast<std::size_t>(code)];
    // The key-up did arrive here, so the return of focus has nothing to correct for this key.
    downAtFocusLoss[static_cast<std::size_t>(code)] = false;
    if (s >= ButtonState::Held)
    {
        s = ButtonState::Released;
        pendingRelease[static_cast<std::size_t>(code)] = false;
    }
    else
    {
        // Pressed and released between two updates: seen pressed now, and
        // released after one held update.
        s = ButtonState::Pressed;
        pendingRelease[static_cast<std::size_t>(code)] = true;
    }
}

// Records input in keyStates and the mouse fields, from which the next Update works. Returning 0
// marks a message as handled; the others go on to DefWindowProc.
LRESULT InputManager::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto keyDown = [&](int code) {
        if (code < 0 || code > 254)
            return;
        keyStates[static_cast<std::size_t>(code)] = ButtonState::Pressed;
        pendingRelease[static_cast<std::size_t>(code)] = false;
        downAtFocusLoss[static_cast<std::size_t>(code)] = false;
    };
    // Unlike keyDown, this leaves a button that is already held at its age. It is called with
    // fixed mouse codes, so it needs no range check.
    auto buttonDown = [&](int code) {
        if (keyStates[static_cast<std::size_t>(code)] < ButtonState::Held)
        {
            keyStates[static_cast<std::size_t>(code)] = ButtonState::Pressed;
            pendingRelease[static_cast<std::size_t>(code)] = false;
        }
        downAtFocusLoss[static_cast<std::size_t>(code)] = false;
    };

    switch (message)
    {
    case WM_KEYDOWN:
        // Auto-repeat messages carry this bit; letting them through would put a held key back to
        // Pressed and restart its age.
        if ((lParam & KF_REPEAT_BIT) == 0 && wParam <= 254)
            keyDown(static_cast<int>(wParam));
        return 0;
    case WM_KEYUP:
        if (wParam <= 254)
            KeyUp(static_cast<int>(wParam));
        return 0;
    case WM_SYSKEYUP:
        // A key let go while Alt is held comes as a system key: it must not
        // stay held. Keys that were not down (their press went to the system
        // too) are left alone, so this never reads as a press.
        if (wParam <= 254 && keyStates[static_cast<std::size_t>(wParam)] >= ButtonState::Pressed)
            KeyUp(static_cast<int>(wParam));
        return DefWindowProc(window, message, wParam, lParam);
    case WM_CHAR:
        return 0;
    // Returns without DefWindowProc, so the system's own Alt+F4 handling doesn't run and the close
    // request is made here. The Alt bit is tested because F10 also arrives as a system key without
    // Alt.
    case WM_SYSKEYDOWN:
        if ((lParam & KF_ALTDOWN_BIT) != 0)
        {
            if (wParam == static_cast<WPARAM>(VK_RETURN))
            {
                if (GraphicsSystem::Instance().ready)
                    GameWindow::Instance().ToggleFullscreen();
            }
            else if (wParam == static_cast<WPARAM>(VK_F4))
            {
                // The same request as the window's close button.
                if (GameWindow::Instance().callbacks.close)
                    GameWindow::Instance().callbacks.close();
            }
        }
        return 0;
    case WM_MOUSEMOVE:
        // Stores the position alone; several moves within one pump become a single delta in
        // Update.
        mouseX = static_cast<float>(GET_X_LPARAM(lParam));
        mouseY = static_cast<float>(GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        // Mouse buttons share keyStates through their virtual-key codes, which lets them be bound
        // like keys, as the trigger defaults are.
        buttonDown(VK_LBUTTON);
        return 0;
    case WM_RBUTTONDOWN:
        buttonDown(VK_RBUTTON);
        return 0;
    case WM_MBUTTONDOWN:
        buttonDown(VK_MBUTTON);
        return 0;
    case WM_LBUTTONUP:
        KeyUp(VK_LBUTTON);
        return 0;
    case WM_RBUTTONUP:
        KeyUp(VK_RBUTTON);
        return 0;
    case WM_MBUTTONUP:
        KeyUp(VK_MBUTTON);
        return 0;
    case WM_MOUSEWHEEL:
        // Added up so that several notches in one pump all count: two forward notches give 2.
        mouseWheel += static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / static_cast<float>(WHEEL_DELTA);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

// The index is a template argument because each button has its own event type. Released, Pressed
// and Held are all dispatched, so a listener that wants a single press must test the state.
template <int N>
static void FireButton(const GamepadState& pad)
{
    if (pad.buttons[N] != 0)
        EventHandler<InputManager::InputButtonEvent<N>>::Instance().Dispatch(
            InputManager::InputButtonEvent<N>{pad.buttons[N]});
}

// Written out button by button because the index must be known at compile time. The menu
// directions 24 to 27 send no event and have to be read from the state.
void InputManager::FireEvents()
{
    const GamepadState& pad = gamepad;
    FireButton<8>(pad);
    FireButton<9>(pad);
    FireButton<10>(pad);
    FireButton<11>(pad);
    FireButton<13>(pad);
    FireButton<12>(pad);
    FireButton<6>(pad);
    FireButton<7>(pad);
    FireButton<4>(pad);
    FireButton<5>(pad);
    FireButton<2>(pad);
    FireButton<3>(pad);
    FireButton<0>(pad);
    FireButton<1>(pad);
    // Tests the button byte, not the value, so letting go of a held trigger still sends one event
    // with 0.
    if (pad.buttons[PadButton::LT] != 0)
        EventHandler<InputAnalogEvent<4>>::Instance().Dispatch(InputAnalogEvent<4>{pad.analog[PadAnalog::LT]});
    if (pad.buttons[PadButton::RT] != 0)
        EventHandler<InputAnalogEvent<5>>::Instance().Dispatch(InputAnalogEvent<5>{pad.analog[PadAnalog::RT]});
    // One event carries both axes and is sent while at least one of the four directions is not Up.
    // It too is sent with 0, 0 when a held stick returns to rest.
    if (pad.buttons[14] || pad.buttons[15] || pad.buttons[16] || pad.buttons[17])
        EventHandler<InputAnalogEvent<0>>::Instance().Dispatch(
            InputAnalogEvent<0>{pad.analog[PadAnalog::LX], pad.analog[PadAnalog::LY]});
    if (pad.buttons[18] || pad.buttons[19] || pad.buttons[20] || pad.buttons[21])
        EventHandler<InputAnalogEvent<2>>::Instance().Dispatch(
            InputAnalogEvent<2>{pad.analog[PadAnalog::RX], pad.analog[PadAnalog::RY]});
}

// ---------------------------------------------------------------------------
// Key bindings

void InputManager::LoadKeyBindings()
{
    LoadKeyBindings(kBindingsPath);
}

void InputManager::SaveKeyBindings()
{
    SaveKeyBindings(kBindingsPath);
}

void InputManager::LoadKeyBindings(const std::string& path)
{
    std::string unusable;
    // emplace below doesn't replace existing entries, so a second load would keep the old bindings
    // without this.
    keyBindings.clear();
    defaultedBindings.clear();
    // A file that does not parse or has another root is reported by the file
    // itself; whatever of it parsed is still read.
    bindingsFile.Load(path, "KeyBindings");
    const pugi::xml_node root = bindingsFile.Root();
    for (const Binding& b : kBindings)
    {
        int code = b.defaultKey;
        pugi::xml_attribute a = root.attribute(b.name);
        // A missing attribute takes the default silently; an unusable one is also remembered for
        // saving and named in the log.
        if (a && !ParseKeyCode(a.value(), code))
        {
            code = b.defaultKey;
            defaultedBindings[b.button] = code;
            unusable += std::string(b.name) + "=\"" + a.value() + "\" ";
        }
        keyBindings.emplace(b.button, code);
    }
    // The baseline that SaveKeyBindings compares with to tell whether anything was rebound.
    loadedBindings = keyBindings;
    if (!unusable.empty())
        HW_LOG("Key bindings in " + path + ": defaults used for " + unusable);

    // Packs the names into one buffer, each ended by a zero: "A\0B\0" and so on. The string's own
    // terminator adds a second zero at the end.
    keyNameList.clear();
    for (const std::string& name : keyNames)
    {
        keyNameList += name;
        keyNameList.push_back('\0');
    }
}

void InputManager::SaveKeyBindings(const std::string& path)
{
    // Only the file that was loaded is written, and only when a binding
    // differs from what it held: a missing file stays missing, a malformed
    // one is never written over, and the user's comments and layout stay.
    if (bindingsFile.path != path || bindingsFile.state != KeptXMLFile::State::Loaded || keyBindings == loadedBindings)
        return;
    pugi::xml_node root = bindingsFile.Root();
    for (const Binding& b : kBindings)
    {
        const int code = GetBoundKey(b.button);
        if (code < 0)
            continue;
        // An unusable value read at start keeps its text unless rebound since.
        auto d = defaultedBindings.find(b.button);
        // Reached when some other binding changed: this one still has its fallback key, so the
        // file's text is left alone.
        if (d != defaultedBindings.end() && d->second == code)
            continue;
        // Once a save goes ahead, attributes missing from the file are added, even for buttons
        // still on their default.
        pugi::xml_attribute a = root.attribute(b.name);
        if (!a)
            a = root.append_attribute(b.name);
        a.set_value(code);
    }
    // The baseline moves on success alone, so after a failed save the next call tries again.
    if (bindingsFile.Save())
        loadedBindings = keyBindings;
}
