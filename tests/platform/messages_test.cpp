/*
 * Checks how SDL events turn into Windows-style messages and how the pump delivers them. The
 * translation tests build an event by hand and look at the messages it yields, often a generic key
 * followed by its sided one. The Pump tests push events into SDL's queue, run PumpMessages and
 * read what the window procedure recorded in g_seen. Translating a key or button also changes the
 * process-wide held-key table, so tests that press keys clear it afterwards. PumpMessages returns
 * true when it meets a quit, and false otherwise.
 */
#include <SDL2/SDL.h>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "Engine/Platform/Keyboard.h"
#include "Engine/Platform/Messages.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Platform/Window.h"

using namespace Platform;

namespace
{

// Filled by Record during dispatch; the Pump fixture empties it before and after each test.
std::vector<MSG> g_seen;

// Stores each message and returns 0 without acting on it, so a close request seen here does not
// destroy the window.
LRESULT Record(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wp;
    m.lParam = lp;
    g_seen.push_back(m);
    return 0;
}

// Zeroes the whole event first, so unset fields have a known value. The window id stays 0 for
// tests that only translate; the pump tests pass the real id so that the message can be matched to
// its window.
SDL_Event Key(int scancode, bool down, int mod = KMOD_NONE, int repeat = 0, std::uint32_t window = 0)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof(e));
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = Uint8(repeat);
    e.key.windowID = window;
    e.key.keysym.scancode = SDL_Scancode(scancode);
    e.key.keysym.mod = Uint16(mod);
    return e;
}

SDL_Event WindowEvent(std::uint32_t window, int what, int d1 = 0, int d2 = 0)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof(e));
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = Uint8(what);
    e.window.data1 = d1;
    e.window.data2 = d2;
    return e;
}

// Returns only the entries that TranslateEvent reports as filled. It also updates the held-key
// table, so some tests call it for that effect alone and drop the result.
std::vector<MSG> Translate(const SDL_Event& e)
{
    MSG out[MAX_MESSAGES_PER_EVENT];
    int n = TranslateEvent(e, out, MAX_MESSAGES_PER_EVENT);
    return std::vector<MSG>(out, out + n);
}

// Bits 29, 30 and 31 of a key message's lParam: Alt is down, the key was already down, and the key
// is being released.
constexpr LPARAM kContext = KF_ALTDOWN_BIT;
constexpr LPARAM kPrev = KF_REPEAT_BIT;
constexpr LPARAM kUp = KF_UP_BIT;

} // namespace

TEST(MessageTranslation, KeysBecomeWindowsKeyMessages)
{
    // A release carries both the previous-state and the release bit. Alt turns a key into its
    // system form, except with Ctrl held as well, when the key stays ordinary but keeps the Alt
    // bit. Return adds a character only without Alt. The Alt release has no Alt bit, since its
    // modifier state is already clear.
    struct Case
    {
        const char* what;
        SDL_Event event;
        std::vector<std::pair<UINT, WPARAM>> messages;
        LPARAM flags; // bits 29..31 expected on every key message
    } cases[] = {
        {"A down", Key(SDL_SCANCODE_A, true), {{WM_KEYDOWN, 'A'}}, 0},
        {"A auto-repeat", Key(SDL_SCANCODE_A, true, 0, 1), {{WM_KEYDOWN, 'A'}}, kPrev},
        {"A up", Key(SDL_SCANCODE_A, false), {{WM_KEYUP, 'A'}}, kPrev | kUp},
        {"Return gives a character", Key(SDL_SCANCODE_RETURN, true), {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}}, 0},
        {"left Shift: generic then sided",
         Key(SDL_SCANCODE_LSHIFT, true, KMOD_LSHIFT),
         {{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, VK_LSHIFT}},
         0},
        {"right Control up",
         Key(SDL_SCANCODE_RCTRL, false),
         {{WM_KEYUP, VK_CONTROL}, {WM_KEYUP, VK_RCONTROL}},
         kPrev | kUp},
        {"Alt+F4", Key(SDL_SCANCODE_F4, true, KMOD_LALT), {{WM_SYSKEYDOWN, VK_F4}}, kContext},
        {"Alt+Enter", Key(SDL_SCANCODE_RETURN, true, KMOD_RALT), {{WM_SYSKEYDOWN, VK_RETURN}}, kContext},
        {"Alt itself",
         Key(SDL_SCANCODE_LALT, true, KMOD_LALT),
         {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, VK_LMENU}},
         kContext},
        {"Alt released", Key(SDL_SCANCODE_LALT, false), {{WM_SYSKEYUP, VK_MENU}, {WM_SYSKEYUP, VK_LMENU}}, kPrev | kUp},
        {"key up while Alt held", Key(SDL_SCANCODE_W, false, KMOD_LALT), {{WM_SYSKEYUP, 'W'}}, kContext | kPrev | kUp},
        {"F10 is a system key without Alt", Key(SDL_SCANCODE_F10, true), {{WM_SYSKEYDOWN, VK_F10}}, 0},
        {"Ctrl+Alt+A is an ordinary key",
         Key(SDL_SCANCODE_A, true, KMOD_LCTRL | KMOD_LALT),
         {{WM_KEYDOWN, 'A'}},
         kContext},
        {"unmapped key", Key(SDL_SCANCODE_UNKNOWN, true), {}, 0},
    };
    for (auto& c : cases)
    {
        auto got = Translate(c.event);
        ASSERT_EQ(got.size(), c.messages.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ(got[i].message, c.messages[i].first) << c.what << " #" << i;
            EXPECT_EQ(got[i].wParam, c.messages[i].second) << c.what << " #" << i;
            // The flag and repeat-count checks below are for key messages only.
            if (got[i].message == WM_CHAR)
                continue;
            EXPECT_EQ(got[i].lParam & (kContext | kPrev | kUp), c.flags) << c.what << " #" << i;
            EXPECT_EQ(got[i].lParam & 0xFFFF, 1) << c.what << " repeat count";
        }
    }
    // Several cases press a key without releasing it, and those would still count as held in later
    // tests.
    ClearKeyStates();
}

TEST(MessageTranslation, ScanCodeAndExtendedBitInLParam)
{
    auto a = Translate(Key(SDL_SCANCODE_A, true));
    ASSERT_EQ(a.size(), 1u);
    // The hardware scan code sits in bits 16 to 23, with the extended bit just above it.
    EXPECT_EQ((a[0].lParam >> 16) & 0xFF, 0x1E);
    EXPECT_EQ(a[0].lParam & KF_EXTENDED_BIT, 0);
    auto right = Translate(Key(SDL_SCANCODE_RIGHT, true));
    ASSERT_EQ(right.size(), 1u);
    EXPECT_NE(right[0].lParam & KF_EXTENDED_BIT, 0);
    ClearKeyStates();
}

TEST(MessageTranslation, KeyStateTableKeepsGenericAndSidedCodes)
{
    ClearKeyStates();
    // Both Shifts go down and the left one comes up. The generic code must follow either side, so
    // it clears only when the right one is released too.
    Translate(Key(SDL_SCANCODE_LSHIFT, true, KMOD_LSHIFT));
    Translate(Key(SDL_SCANCODE_RSHIFT, true, KMOD_SHIFT));
    Translate(Key(SDL_SCANCODE_LSHIFT, false, KMOD_RSHIFT));
    EXPECT_FALSE(KeyHeld(VK_LSHIFT));
    EXPECT_TRUE(KeyHeld(VK_RSHIFT));
    EXPECT_TRUE(KeyHeld(VK_SHIFT)); // the other Shift is still down
    Translate(Key(SDL_SCANCODE_RSHIFT, false));
    EXPECT_FALSE(KeyHeld(VK_SHIFT));
    Translate(Key(SDL_SCANCODE_D, true));
    EXPECT_TRUE(KeyHeld('D'));
    ClearKeyStates();
}

TEST(MessageTranslation, MouseAndText)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof(e));
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 300;
    e.motion.y = -2; // dragged above the client area
    auto m = Translate(e);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(GET_X_LPARAM(m[0].lParam), 300);
    // The coordinate is packed into 16 bits, -2 as 0xFFFE, and has to be read back with its sign.
    EXPECT_EQ(GET_Y_LPARAM(m[0].lParam), -2);

    struct Button
    {
        int sdl;
        UINT down, up;
        int vk;
    } buttons[] = {{SDL_BUTTON_LEFT, WM_LBUTTONDOWN, WM_LBUTTONUP, VK_LBUTTON},
                   {SDL_BUTTON_RIGHT, WM_RBUTTONDOWN, WM_RBUTTONUP, VK_RBUTTON},
                   {SDL_BUTTON_MIDDLE, WM_MBUTTONDOWN, WM_MBUTTONUP, VK_MBUTTON}};
    for (const auto& b : buttons)
    {
        std::memset(&e, 0, sizeof(e));
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = Uint8(b.sdl);
        e.button.x = 10;
        e.button.y = 20;
        m = Translate(e);
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].message, b.down);
        EXPECT_EQ(GET_Y_LPARAM(m[0].lParam), 20);
        EXPECT_TRUE(KeyHeld(b.vk));
        // Only the type changes; button and position are kept from the press.
        e.type = SDL_MOUSEBUTTONUP;
        m = Translate(e);
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].message, b.up);
        EXPECT_FALSE(KeyHeld(b.vk));
    }

    std::memset(&e, 0, sizeof(e));
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -2;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    m = Translate(e);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].message, WM_MOUSEWHEEL);
    // A flipped wheel reports the opposite sign, so -2 becomes +2 notches, or 240 with a
    // WHEEL_DELTA of 120.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(m[0].wParam), 2 * WHEEL_DELTA);

    std::memset(&e, 0, sizeof(e));
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "a\xC3\xA9\xF0\x9F\x8D\xB0"); // a, e-acute, a cake (outside 16 bits)
    m = Translate(e);
    // UTF-8 text becomes one WM_CHAR for each UTF-16 unit. The first two characters take one unit
    // each; the cake, U+1F370, takes two: subtracting 0x10000 leaves 0xF370, whose upper bits give
    // 0xD800 + 0x3C and lower ten bits 0xDC00 + 0x370.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].wParam, WPARAM('a'));
    EXPECT_EQ(m[1].wParam, WPARAM(0xE9));
    EXPECT_EQ(m[2].wParam, WPARAM(0xD83C));
    EXPECT_EQ(m[3].wParam, WPARAM(0xDF70));
    for (const auto& c : m)
        EXPECT_EQ(c.message, WM_CHAR);
}

// Opens a real window with Record as its procedure, so these tests need a working video driver.
// Messages caused by creating the window are drained before a test starts.
class Pump : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Platform::Init(INIT_VIDEO));
        window_ = Window::Create("pump", 0, 0, 320, 240, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        ASSERT_NE(window_, nullptr);
        window_->SetWindowProc(Record);
        // Repeats while a pump stops at a quit, so that none is left over; what was recorded on
        // the way is then thrown away.
        while (PumpMessages())
        {}
        g_seen.clear();
    }
    void TearDown() override
    {
        // The queue goes first, since a waiting message can hold the window's pointer, and the
        // window goes before the video system it belongs to.
        ClearMessageQueue();
        Window::Destroy(window_);
        Platform::Shutdown();
        g_seen.clear();
        ClearKeyStates();
    }
    // SDL returns 1 when an event is queued, 0 when a filter drops it and a negative value on
    // failure.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    // Messages of one kind, in the order the window procedure saw them.
    std::vector<MSG> Seen(std::initializer_list<UINT> kinds) const
    {
        std::vector<MSG> out;
        for (const auto& m : g_seen)
            for (UINT k : kinds)
                if (m.message == k)
                    out.push_back(m);
        return out;
    }
    Window* window_ = nullptr;
};

TEST_F(Pump, DispatchesToTheWindowProcedure)
{
    Push(Key(SDL_SCANCODE_ESCAPE, true, 0, 0, window_->GetId()));
    Push(Key(SDL_SCANCODE_F4, true, KMOD_LALT, 0, window_->GetId()));
    Push(WindowEvent(window_->GetId(), SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1200));
    EXPECT_FALSE(PumpMessages());
    auto keys = Seen({WM_KEYDOWN, WM_SYSKEYDOWN});
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].hwnd, window_);
    EXPECT_EQ(keys[0].wParam, WPARAM(VK_ESCAPE));
    EXPECT_EQ(keys[1].message, WM_SYSKEYDOWN);
    EXPECT_NE(keys[1].lParam & KF_ALTDOWN_BIT, 0);
    auto sizes = Seen({WM_SIZE});
    // The window system may add size messages of its own, so only the last one is compared. Width
    // is in the low word, height in the high word.
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(LOWORD(sizes.back().lParam), 1920);
    EXPECT_EQ(HIWORD(sizes.back().lParam), 1200);
}

TEST(MessageTranslation, FocusChangesInWindowsOrder)
{
    auto lost = Translate(WindowEvent(0, SDL_WINDOWEVENT_FOCUS_LOST));
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(lost[0].message, WM_ACTIVATE);
    EXPECT_EQ(lost[0].wParam, WPARAM(WA_INACTIVE));
    EXPECT_EQ(lost[1].message, WM_KILLFOCUS);
    auto gained = Translate(WindowEvent(0, SDL_WINDOWEVENT_FOCUS_GAINED));
    ASSERT_EQ(gained.size(), 2u);
    EXPECT_EQ(gained[0].message, WM_ACTIVATE);
    // Only the low word holds the activation state; Windows uses the high word for the minimised
    // flag.
    EXPECT_EQ(LOWORD(gained[0].wParam), WA_ACTIVE);
    EXPECT_EQ(gained[1].message, WM_SETFOCUS);
}

TEST_F(Pump, FocusLossReachesTheWindowAndReleasesKeys)
{
    // Set directly in the table, with no key event behind it, so only the focus loss can clear it.
    SetKeyHeld('W', true);
    Push(WindowEvent(window_->GetId(), SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(PumpMessages());
    // The X server may add real focus events of its own; ours must be there.
    bool inactive = false, killed = false;
    // Looks for the two messages side by side. Stopping one short keeps i + 1 in range, and
    // writing the bound as a sum also copes with an empty list.
    for (std::size_t i = 0; i + 1 < g_seen.size(); ++i)
        if (g_seen[i].message == WM_ACTIVATE && g_seen[i].wParam == WPARAM(WA_INACTIVE))
        {
            inactive = true;
            killed = g_seen[i + 1].message == WM_KILLFOCUS && g_seen[i + 1].hwnd == window_;
        }
    EXPECT_TRUE(inactive);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(KeyHeld('W')); // no key-up will arrive for it
}

TEST_F(Pump, CloseIsOnlyAMessage)
{
    Push(WindowEvent(window_->GetId(), SDL_WINDOWEVENT_CLOSE));
    EXPECT_FALSE(PumpMessages()); // no quit
    EXPECT_EQ(Seen({WM_CLOSE}).size(), 1u);
    // The window is still registered, so closing it is left to whoever handles WM_CLOSE.
    EXPECT_EQ(Window::FromSDL(window_->GetId()), window_);
    // Collects anything SDL has pending before looking for a quit event.
    SDL_PumpEvents();
    EXPECT_FALSE(SDL_HasEvent(SDL_QUIT));
}

TEST_F(Pump, QuitStopsThePumpAndLeavesTheRestQueued)
{
    Push(Key(SDL_SCANCODE_A, true, 0, 0, window_->GetId()));
    SDL_Event quit;
    std::memset(&quit, 0, sizeof(quit));
    quit.type = SDL_QUIT;
    Push(quit);
    Push(Key(SDL_SCANCODE_B, true, 0, 0, window_->GetId()));
    // The A before the quit is dispatched, then the pump returns at once and leaves B in the
    // queue.
    EXPECT_TRUE(PumpMessages());
    auto keys = Seen({WM_KEYDOWN});
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].wParam, WPARAM('A'));
    EXPECT_FALSE(PumpMessages());
    keys = Seen({WM_KEYDOWN});
    // g_seen was not cleared in between, so A is still first and B follows it.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1].wParam, WPARAM('B'));
}

TEST_F(Pump, PostedQuitCarriesTheExitCode)
{
    PostMessage(window_, WM_CLOSE, 0, 0);
    // The quit comes out after the message posted before it, and its wParam is the exit code.
    PostQuitMessage(3);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m));
    EXPECT_EQ(m.message, WM_CLOSE);
    ASSERT_TRUE(PeekMessage(&m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(Pump, TerminationSignalBecomesTheQuitMessage)
{
    std::raise(SIGTERM); // handler installed by Init: the process carries on
    EXPECT_TRUE(QuitSignalPending());
    // The handler only leaves a pending mark; the next pump turns it into a quit and clears it.
    EXPECT_TRUE(PumpMessages());
    EXPECT_FALSE(QuitSignalPending());
    std::raise(SIGINT);
    MSG m;
    // PeekMessage picks up the signal in the same way, with exit code 0. The final pump returning
    // false shows that one signal gives one quit.
    ASSERT_TRUE(PeekMessage(&m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 0u);
    EXPECT_FALSE(PumpMessages());
}
