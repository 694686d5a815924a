#pragma once
// The message queue: SDL events become window messages, handed to the
// window procedure of the window they belong to.
#include "Engine/Platform/Win32Types.h"

union SDL_Event;

namespace Platform
{

// Takes the next message, translating pending SDL events as needed.
// Returns false when nothing is queued. A pending quit signal is returned as
// WM_QUIT before anything else.
bool PeekMessage(MSG* msg, bool remove = true);
// Hands a message to its window's procedure; returns its result, or 0 when
// the message has no window or the window has no procedure. WM_QUIT is
// never dispatched.
LRESULT DispatchMessage(const MSG& msg);
// Drains the queue: every message up to the quit message is dispatched.
// Returns true when WM_QUIT was taken (later messages stay queued).
bool PumpMessages();

// Sees every SDL event the pump takes, before it is translated; true keeps
// the event from the game. One filter at a time (the editor's); null for none.
using EventFilter = bool (*)(const SDL_Event& event);
void SetEventFilter(EventFilter filter);

// Queues WM_QUIT (wParam = exit code) behind the messages already queued.
void PostQuitMessage(int exitCode);
// Queues any message at the end of the queue.
void PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Forgets every queued message (tests, shutdown).
void ClearMessageQueue();

// Translates one SDL event into the messages it stands for (in order; text input gives one WM_CHAR per character),
// updating the key-state table. Returns how many were written (at most max);
// events that mean nothing to the game give 0. Used by the pump; public for
// tests and tools.
int TranslateEvent(const SDL_Event& event, MSG* out, int max);

// Messages per event are at most this many (a modifier key gives its generic
// and its left/right code; a text-input event one per character).
constexpr int MAX_MESSAGES_PER_EVENT = 32;

// Default handling of messages a window procedure does not handle: returns 0.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace Platform
