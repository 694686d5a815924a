#pragma once
#include "Engine/Platform/Win32Types.h"

// What the window procedure hands to the other subsystems: the input manager's
// message handler and focus flag, the pause event and the top menu.
namespace WindowEvents
{
Platform::LRESULT ForwardToInput(Platform::HWND window, Platform::UINT message, Platform::WPARAM wParam, Platform::LPARAM lParam);
void SetInputFocus(bool focus);
void Pause();
bool IsPaused();
// Moves the top open menu's selection forward by two buttons and confirms it.
void ConfirmThirdMenuButton();
// Runs the input manager's update (which pumps the messages); true on the quit message.
bool PumpInput();
// Any of the loading screen's skip inputs pressed this update.
bool LoadingSkipPressed();
} // namespace WindowEvents
