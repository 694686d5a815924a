/*
 * Forwards window events and loading-screen queries to the input manager, pause event, frame clock
 * and menus through their singletons, so callers need only this header's plain functions. It keeps
 * no state of its own. Pause dispatches an event, while IsPaused reads the frame clock's flag.
 */
#include "Engine/Graphics/Device/WindowEvents.h"

#include "Engine/Core/EventHandler.h"
#include "Engine/Core/Events.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Input/MenuManager.h"

namespace WindowEvents
{
Platform::LRESULT ForwardToInput(Platform::HWND window, Platform::UINT message, Platform::WPARAM wParam,
                                 Platform::LPARAM lParam)
{
    return InputManager::Instance().HandleMessage(window, message, wParam, lParam);
}

void SetInputFocus(bool focus) { InputManager::Instance().focus = focus; }

void Pause() { EventHandler<PauseEvent>::Instance().Dispatch(true); }

bool IsPaused() { return FrameClock::Instance().m_paused; }

void ConfirmThirdMenuButton()
{
    MenuManager& menus = MenuManager::Instance();
    menus.SelectNext(2);
    menus.Confirm();
}

bool PumpInput() { return InputManager::Instance().Update(); }

bool LoadingSkipPressed()
{
    InputManager& in = InputManager::Instance();
    const auto& pad = in.gamepad.buttons;
    const auto& keys = in.keyStates;
    // Tests for equality with Pressed, so an input in any other button state does not skip. The
    // answer is only as fresh as the input manager's last update.
    auto pressed = [](std::uint8_t s) { return s == ButtonState::Pressed; };
    return pressed(pad[PadButton::A]) || pressed(pad[PadButton::Start]) || pressed(keys[0x1B]) ||
           pressed(keys[0x20]) || pressed(keys[0x0D]) || pressed(keys[0x01]) || pressed(keys[0x02]);
}
} // namespace WindowEvents
