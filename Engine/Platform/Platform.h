#pragma once
// Start-up and shut-down of the platform layer, message boxes and the
// signal-to-quit bridge.
#include "Engine/Platform/Win32Types.h"

namespace Platform
{

// Subsystems for Init; video brings events, the game controller and timers.
constexpr unsigned INIT_VIDEO = 0x1;
constexpr unsigned INIT_GAMECONTROLLER = 0x2;
constexpr unsigned INIT_DEFAULT = INIT_VIDEO | INIT_GAMECONTROLLER;

// Sets the hints the engine relies on (closing the last window raises no
// quit; SDL installs no signal handlers of its own), starts SDL and installs
// the SIGINT/SIGTERM handlers. Safe to call more than once. Returns false
// (and prints the reason to standard error) when SDL cannot start.
bool Init(unsigned subsystems = INIT_DEFAULT);
// Closes pads and SDL. Windows and the audio system must be gone first.
void Shutdown();
bool IsInitialised();

// SIGINT and SIGTERM post the quit message (WM_QUIT with wParam 0) that the
// next pump hands out, so the program can shut down in order. Init installs
// these; exposed for programs that pump without a window.
void InstallSignalHandlers();
// True when a signal arrived that the pump has not turned into WM_QUIT yet.
bool QuitSignalPending();

// A message box (SDL's simple one). With no display, or when SDL cannot show
// it, the caption and text go to standard error instead. Always returns IDOK.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
// True when a window system is reachable (a display is set and SDL video runs
// on a real driver).
bool HasDisplay();

} // namespace Platform
