#pragma once
// Virtual-key translation and the current key state by virtual-key code.
#include "Engine/Platform/Win32Types.h"

namespace Platform
{

// Virtual-key code of an SDL scancode (0 when the key has none). Modifier
// keys give their left/right code (VK_LSHIFT, VK_RCONTROL, VK_LMENU, ...).
int VirtualKeyFromScancode(int sdlScancode);
// The generic code of a left/right modifier (VK_LSHIFT -> VK_SHIFT, ...), or 0.
int GenericVirtualKey(int vk);
// Keys whose messages carry the extended-key bit (arrows, right Ctrl/Alt, ...).
bool IsExtendedScancode(int sdlScancode);
// The PC keyboard scan code (set 1) reported in bits 16..23 of a key message.
int HardwareScanCode(int sdlScancode);
// Name of a virtual key for display ("A", "F4", "Left Shift"), or "".
const char* VirtualKeyName(int vk);

// Current state of a virtual key as the pump last saw it: bit 0x8000 set
// while down. Generic and left/right modifier codes and the mouse buttons
// (VK_LBUTTON, VK_RBUTTON, VK_MBUTTON) are all kept.
SHORT GetAsyncKeyState(int vk);
SHORT GetKeyState(int vk);
bool KeyHeld(int vk);
// Sets a key's state directly (tests, focus loss).
void SetKeyHeld(int vk, bool held);
// Marks every key as up (on focus loss the window system sends no key-ups).
void ClearKeyStates();

} // namespace Platform
