#pragma once
// A scripted gamepad and helpers to drive an InputManager frame by frame: a
// frame is the manager's update followed by the messages its pump would
// deliver.

#include <vector>

#include "Engine/Input/InputManager.h"
#include "Engine/Platform/Messages.h"

namespace InputTest
{
struct FakePad
{
    bool connected = false;
    Platform::XINPUT_GAMEPAD state{};
    std::vector<Platform::XINPUT_VIBRATION> sent;
};

inline FakePad& Pad()
{
    static FakePad pad;
    return pad;
}

inline Platform::DWORD Read(Platform::DWORD user, Platform::XINPUT_STATE* s)
{
    *s = {};
    if (user != 0 || !Pad().connected)
        return Platform::ERROR_DEVICE_NOT_CONNECTED;
    s->Gamepad = Pad().state;
    return Platform::ERROR_SUCCESS;
}

inline Platform::DWORD Write(Platform::DWORD user, Platform::XINPUT_VIBRATION* v)
{
    if (user != 0 || !Pad().connected)
        return Platform::ERROR_DEVICE_NOT_CONNECTED;
    Pad().sent.push_back(*v);
    return Platform::ERROR_SUCCESS;
}

// A manager on the scripted pad (disconnected, idle) and an empty queue.
inline void Attach(InputManager& im)
{
    Pad() = FakePad{};
    Platform::ClearMessageQueue();
    im.SetPadFunctions(&Read, &Write);
}

struct Msg
{
    Platform::UINT message;
    Platform::WPARAM wParam;
    Platform::LPARAM lParam;
};

inline Msg KeyDown(int vk)
{
    return {Platform::WM_KEYDOWN, static_cast<Platform::WPARAM>(vk), 0};
}
inline Msg KeyRepeat(int vk)
{
    return {Platform::WM_KEYDOWN, static_cast<Platform::WPARAM>(vk), Platform::KF_REPEAT_BIT};
}
inline Msg KeyUp(int vk)
{
    return {Platform::WM_KEYUP, static_cast<Platform::WPARAM>(vk), 0};
}
inline Msg MouseMove(int x, int y)
{
    return {Platform::WM_MOUSEMOVE, 0,
            Platform::MAKELPARAM(static_cast<Platform::WORD>(x), static_cast<Platform::WORD>(y))};
}

inline void Frame(InputManager& im, const std::vector<Msg>& messages = {})
{
    im.Update();
    for (const Msg& m : messages)
        im.HandleMessage(nullptr, m.message, m.wParam, m.lParam);
}
} // namespace InputTest
