/*
 * Turns SDL events, posted messages and quit signals into one stream of Win32-style MSG records
 * and hands them to window procedures. PumpMessages takes records through PeekMessage, which looks
 * first at the signal flag, then at the queue, and only then lets FillQueue poll SDL. FillQueue
 * offers an event to the optional filter and, unless that takes it, passes it through
 * TranslateEvent, which also updates the held-key state. The queue is shared under a mutex; the
 * lock is not held while a window procedure runs, so a procedure may post messages itself.
 */
#include "Engine/Platform/Messages.h"

#include <SDL2/SDL.h>
#include <csignal>
#include <deque>
#include <mutex>

#include "Engine/Platform/Clock.h"
#include "Engine/Platform/Keyboard.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Platform/Window.h"
#include "Engine/Platform/XInput.h"

namespace Platform
{

namespace
{

std::mutex g_queueMutex;
std::deque<MSG> g_queue;
// Written from a signal handler, so it is a volatile sig_atomic_t; locking the queue's mutex there
// could deadlock.
volatile std::sig_atomic_t g_quitSignal = 0;
EventFilter g_eventFilter = nullptr;

extern "C" void OnQuitSignal(int sig)
{
    if (g_quitSignal)
    {
        // A second signal before the program took the first: it is not
        // pumping any more, so let the default action end it.
        std::signal(sig, SIG_DFL);
        // The signal being handled is blocked until the handler returns, so the raised one takes
        // effect just after the return.
        std::raise(sig);
        return;
    }
    g_quitSignal = 1;
}

MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD time)
{
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = time;
    return m;
}

// An id that matches no known window falls back to the main one; if that is null too,
// DispatchMessage drops the message.
HWND WindowOf(std::uint32_t id)
{
    Window* w = Window::FromSDL(id);
    return w ? w : Window::Main();
}

WPARAM MouseKeyFlags(std::uint32_t buttons)
{
    WPARAM mk = 0;
    if (buttons & SDL_BUTTON_LMASK)
        mk |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK)
        mk |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK)
        mk |= MK_MBUTTON;
    SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT)
        mk |= MK_SHIFT;
    if (mod & KMOD_CTRL)
        mk |= MK_CONTROL;
    return mk;
}

void UpdateGenericKey(int generic)
{
    int l = 0, r = 0;
    switch (generic)
    {
    case VK_SHIFT:
        l = VK_LSHIFT;
        r = VK_RSHIFT;
        break;
    case VK_CONTROL:
        l = VK_LCONTROL;
        r = VK_RCONTROL;
        break;
    case VK_MENU:
        l = VK_LMENU;
        r = VK_RMENU;
        break;
    default:
        return;
    }
    // The generic key is up only when both sides are: letting go of left Shift with right Shift
    // held keeps VK_SHIFT down.
    SetKeyHeld(generic, KeyHeld(l) || KeyHeld(r));
}

// A left Alt press without Ctrl writes two WM_SYSKEYDOWN messages, VK_MENU then VK_LMENU, with the
// Alt bit set; its release writes two WM_SYSKEYUP, without that bit once no Alt is held. Key state
// is updated even when max leaves no room for both messages.
int TranslateKey(const SDL_KeyboardEvent& k, bool down, MSG* out, int max, DWORD time)
{
    int vk = VirtualKeyFromScancode(k.keysym.scancode);
    if (vk == 0)
        return 0;
    int generic = GenericVirtualKey(vk);
    bool altKey = generic == VK_MENU;
    SDL_Keymod mod = SDL_Keymod(k.keysym.mod);
    // The Alt key's own release leaves the context bit clear: Alt is no longer down.
    bool alt = (mod & KMOD_ALT) != 0 || (altKey && down);
    bool ctrl = (mod & KMOD_CTRL) != 0;
    // Alt held (without Ctrl) or F10 makes a system key.
    bool sys = (alt && !ctrl) || vk == VK_F10 || (altKey && !ctrl);
    UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);

    LPARAM lp = 1; // repeat count
    lp |= LPARAM(HardwareScanCode(k.keysym.scancode) & 0xFF) << 16;
    if (IsExtendedScancode(k.keysym.scancode))
        lp |= KF_EXTENDED_BIT;
    if (alt)
        lp |= KF_ALTDOWN_BIT;
    // This bit says the key was already down, which holds for auto-repeat and for a release.
    if (!down || k.repeat)
        lp |= KF_REPEAT_BIT;
    if (!down)
        lp |= KF_UP_BIT;

    // Store the side first: UpdateGenericKey reads both sides back.
    SetKeyHeld(vk, down);
    if (generic)
        UpdateGenericKey(generic);

    HWND hwnd = WindowOf(k.windowID);
    int n = 0;
    // Generic code first (what Windows reports), then the left/right one.
    if (generic && n < max)
        out[n++] = Make(hwnd, message, WPARAM(generic), lp, time);
    if (n < max)
        out[n++] = Make(hwnd, message, WPARAM(vk), lp, time);
    // Keys whose characters the text-input events do not carry.
    if (down && !sys && !ctrl && n < max)
    {
        int ch = 0;
        if (vk == VK_RETURN)
            ch = '\r';
        else if (vk == VK_BACK)
            ch = '\b';
        else if (vk == VK_ESCAPE)
            ch = 0x1B;
        else if (vk == VK_TAB)
            ch = '\t';
        if (ch)
            out[n++] = Make(hwnd, WM_CHAR, WPARAM(ch), lp, time);
    }
    return n;
}

int TranslateText(const SDL_TextInputEvent& t, MSG* out, int max, DWORD time)
{
    HWND hwnd = WindowOf(t.windowID);
    int n = 0;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(t.text);
    // Decodes UTF-8: the lead byte gives the length and the top bits, and each further byte adds
    // six. For E2 82 AC, cp goes 0x02, 0x82, 0x20AC.
    for (std::size_t i = 0; i < sizeof(t.text) && s[i] && n < max;)
    {
        unsigned c = s[i];
        unsigned cp = 0;
        int len = 1;
        if (c < 0x80)
            cp = c;
        else if ((c & 0xE0) == 0xC0)
        {
            cp = c & 0x1F;
            len = 2;
        }
        else if ((c & 0xF0) == 0xE0)
        {
            cp = c & 0x0F;
            len = 3;
        }
        else if ((c & 0xF8) == 0xF0)
        {
            cp = c & 0x07;
            len = 4;
        }
        else
        {
            ++i;
            continue;
        } // stray continuation byte
        // Keeps a sequence cut off at the array's end from being read past it; one cut off earlier
        // fails on the closing zero.
        bool ok = i + len <= sizeof(t.text);
        for (int j = 1; ok && j < len; ++j)
        {
            if ((s[i + j] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (s[i + j] & 0x3F);
        }
        if (!ok)
        {
            // Skip just the lead byte, so that a valid character right behind a broken sequence is
            // still found.
            ++i;
            continue;
        }
        i += len;
        if (cp >= 0x10000)
        { // UTF-16 surrogate pair, as Windows delivers
            // U+1F600 less 0x10000 is 0xF600: the upper bits, 0x3D, give 0xD83D and the lower ten,
            // 0x200, give 0xDE00.
            cp -= 0x10000;
            out[n++] = Make(hwnd, WM_CHAR, WPARAM(0xD800 + (cp >> 10)), 1, time);
            if (n < max)
                out[n++] = Make(hwnd, WM_CHAR, WPARAM(0xDC00 + (cp & 0x3FF)), 1, time);
        }
        else
        {
            out[n++] = Make(hwnd, WM_CHAR, WPARAM(cp), 1, time);
        }
    }
    return n;
}

int TranslateWindowEvent(const SDL_WindowEvent& w, MSG* out, int max, DWORD time)
{
    HWND hwnd = WindowOf(w.windowID);
    SDL_Window* sdl = hwnd ? hwnd->GetSDLWindow() : nullptr;
    std::uint32_t flags = sdl ? SDL_GetWindowFlags(sdl) : 0;
    int n = 0;
    auto add = [&](UINT m, WPARAM wp, LPARAM lp) {
        if (n < max)
            out[n++] = Make(hwnd, m, wp, lp, time);
    };
    switch (w.event)
    {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        add(WM_SIZE, (flags & SDL_WINDOW_MAXIMIZED) ? SIZE_MAXIMIZED : SIZE_RESTORED,
            MAKELPARAM(WORD(w.data1), WORD(w.data2)));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        add(WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        // This event carries no size, so the window is asked for its client size; without a window
        // no message is made.
        if (hwnd)
        {
            int cw = 0, ch = 0;
            hwnd->GetClientSize(&cw, &ch);
            add(WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(cw), WORD(ch)));
        }
        break;
    case SDL_WINDOWEVENT_MOVED:
        add(WM_MOVE, 0, MAKELPARAM(WORD(w.data1), WORD(w.data2)));
        break;
    case SDL_WINDOWEVENT_SHOWN:
        add(WM_SHOWWINDOW, 1, 0);
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        add(WM_SHOWWINDOW, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        add(WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, (flags & SDL_WINDOW_MINIMIZED) ? 1 : 0), 0);
        add(WM_SETFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // No key-ups arrive for keys released elsewhere.
        ClearKeyStates();
        add(WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (flags & SDL_WINDOW_MINIMIZED) ? 1 : 0), 0);
        add(WM_KILLFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        add(WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
    return n;
}

void Enqueue(const MSG& m)
{
    std::lock_guard<std::mutex> lock(g_queueMutex);
    g_queue.push_back(m);
}

// Translates SDL events until at least one message is queued or SDL has none.
void FillQueue()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return;
    SDL_Event e;
    MSG buf[MAX_MESSAGES_PER_EVENT];
    while (SDL_PollEvent(&e))
    {
        switch (e.type)
        {
        // Gamepad changes are passed on before the filter runs, so a filter that takes the event
        // cannot hide them.
        case SDL_CONTROLLERDEVICEADDED:
            GamepadDeviceAdded(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            GamepadDeviceRemoved(e.cdevice.which);
            break;
        case SDL_DROPFILE:
        case SDL_DROPTEXT:
            SDL_free(e.drop.file);
            break;
        default:
            break;
        }
        if (g_eventFilter && g_eventFilter(e))
            continue;
        int n = TranslateEvent(e, buf, MAX_MESSAGES_PER_EVENT);
        if (n == 0)
            continue;
        std::lock_guard<std::mutex> lock(g_queueMutex);
        for (int i = 0; i < n; ++i)
            g_queue.push_back(buf[i]);
        // Stopping here leaves later events in SDL until the queue is empty again, so key state
        // does not run far ahead of the messages being handed out.
        break;
    }
}

} // namespace

void InstallSignalHandlers()
{
    struct sigaction sa
    {};
    sa.sa_handler = OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

void SetEventFilter(EventFilter filter)
{
    g_eventFilter = filter;
}

bool QuitSignalPending()
{
    // Only looks: the flag stays set until PeekMessage removes the quit message.
    return g_quitSignal != 0;
}

int TranslateEvent(const SDL_Event& e, MSG* out, int max)
{
    if (!out || max <= 0)
        return 0;
    DWORD time = TickCount();
    switch (e.type)
    {
    case SDL_QUIT:
        out[0] = Make(nullptr, WM_QUIT, 0, 0, time);
        return 1;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return TranslateKey(e.key, e.type == SDL_KEYDOWN, out, max, time);
    case SDL_TEXTINPUT:
        return TranslateText(e.text, out, max, time);
    case SDL_MOUSEMOTION:
        out[0] = Make(WindowOf(e.motion.windowID), WM_MOUSEMOVE, MouseKeyFlags(e.motion.state),
                      MAKELPARAM(WORD(e.motion.x), WORD(e.motion.y)), time);
        return 1;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        UINT m = 0;
        int vk = 0;
        switch (e.button.button)
        {
        case SDL_BUTTON_LEFT:
            m = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            vk = VK_LBUTTON;
            break;
        case SDL_BUTTON_RIGHT:
            m = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            vk = VK_RBUTTON;
            break;
        case SDL_BUTTON_MIDDLE:
            m = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            vk = VK_MBUTTON;
            break;
        default:
            return 0;
        }
        SetKeyHeld(vk, down);
        // SDL's button state is the current one and may be ahead of this event, so the event's own
        // button is forced in on a press and out on a release. Pressing left with right held gives
        // both flags; releasing left then leaves MK_RBUTTON.
        std::uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
        buttons = down ? (buttons | SDL_BUTTON(e.button.button)) : (buttons & ~SDL_BUTTON(e.button.button));
        out[0] = Make(WindowOf(e.button.windowID), m, MouseKeyFlags(buttons),
                      MAKELPARAM(WORD(e.button.x), WORD(e.button.y)), time);
        return 1;
    }
    case SDL_MOUSEWHEEL:
    {
        int flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        int gx = 0, gy = 0;
        // Wheel messages carry the screen position, unlike the other mouse messages here, which
        // carry window coordinates.
        SDL_GetGlobalMouseState(&gx, &gy);
        LPARAM where = MAKELPARAM(WORD(gx), WORD(gy));
        WPARAM mk = MouseKeyFlags(SDL_GetMouseState(nullptr, nullptr));
        HWND hwnd = WindowOf(e.wheel.windowID);
        int n = 0;
        // The signed distance is stored in an unsigned word: with WHEEL_DELTA at 120, y = -2 gives
        // -240, stored as 0xFF10.
        if (e.wheel.y != 0)
            out[n++] = Make(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(WORD(mk), WORD(SHORT(e.wheel.y * flip * WHEEL_DELTA))),
                            where, time);
        if (e.wheel.x != 0 && n < max)
            out[n++] = Make(hwnd, WM_MOUSEHWHEEL, MAKEWPARAM(WORD(mk), WORD(SHORT(e.wheel.x * flip * WHEEL_DELTA))),
                            where, time);
        return n;
    }
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(e.window, out, max, time);
    default:
        return 0;
    }
}

// A quit signal overtakes queued messages. With remove false the message stays and can be returned
// again; msg may be null, which with remove true discards the message.
bool PeekMessage(MSG* msg, bool remove)
{
    if (g_quitSignal)
    {
        if (msg)
            *msg = Make(nullptr, WM_QUIT, 0, 0, TickCount());
        if (remove)
            g_quitSignal = 0;
        return true;
    }
    {
        // This lock must end before FillQueue, which takes the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(g_queueMutex);
        if (g_queue.empty())
        {
            // fall through to SDL below
        }
        else
        {
            if (msg)
                *msg = g_queue.front();
            if (remove)
                g_queue.pop_front();
            return true;
        }
    }
    FillQueue();
    std::lock_guard<std::mutex> lock(g_queueMutex);
    if (g_queue.empty())
        return false;
    if (msg)
        *msg = g_queue.front();
    if (remove)
        g_queue.pop_front();
    return true;
}

LRESULT DispatchMessage(const MSG& msg)
{
    if (msg.message == WM_QUIT || !msg.hwnd)
        return 0;
    WNDPROC proc = msg.hwnd->GetWindowProc();
    return proc ? proc(msg.hwnd, msg.message, msg.wParam, msg.lParam) : 0;
}

// Runs until the queue and SDL have nothing more, so messages posted by window procedures are
// handled in the same call. A quit returns at once: later messages stay queued and
// RefreshVibration is skipped.
bool PumpMessages()
{
    MSG msg;
    while (PeekMessage(&msg, true))
    {
        if (msg.message == WM_QUIT)
            return true;
        DispatchMessage(msg);
    }
    RefreshVibration();
    return false;
}

// This quit waits its turn: messages queued before it are still dispatched.
void PostQuitMessage(int exitCode)
{
    Enqueue(Make(nullptr, WM_QUIT, WPARAM(exitCode), 0, TickCount()));
}

// Returns before the message is handled, so whatever a pointer in wParam or lParam refers to must
// live until dispatch.
void PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Enqueue(Make(hwnd, msg, wParam, lParam, TickCount()));
}

void ClearMessageQueue()
{
    std::lock_guard<std::mutex> lock(g_queueMutex);
    g_queue.clear();
}

// Takes no default action, so a WM_CLOSE passed here closes nothing.
LRESULT DefWindowProc(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

} // namespace Platform
