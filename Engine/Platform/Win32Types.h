/*
 * Holds only type aliases, constants and small packing helpers, with no state of its own. A
 * message travels as an MSG whose two parameters often carry a pair of 16-bit halves: the MAKE
 * helpers join them, LOWORD and HIWORD split them, and the GET helpers also restore the sign. The
 * constants come in separate families, some of them bits to combine and others plain numbers to
 * compare, and the same value can mean different things in two families.
 */
#pragma once
// The window-system vocabulary the engine is written against: message numbers,
// parameter packing, virtual-key codes and window style bits, with the values
// the data files and handlers expect. Everything lives in namespace Platform.
#include <cstdint>

namespace Platform
{

// A declaration is enough, because HWND is only a pointer to it; this header needs no window code.
class Window;

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using SHORT = std::int16_t;
using UINT = std::uint32_t;
using BOOL = int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HWND = Window*;

// Window procedure: called once for each translated message.
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// A default-constructed message is WM_NULL with no window. The 32-bit time wraps to zero after
// about 49.7 days.
struct MSG
{
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0; // milliseconds since start-up
};

// ---- Messages -------------------------------------------------------------
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_SHOWWINDOW = 0x0018;
// Range bound sharing its value with WM_KEYDOWN, so one switch cannot have a case for both.
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
// In Win32 the SYS variants stand for keys pressed while Alt is held, so a handler that looks only
// at WM_KEYDOWN misses those.
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_KEYLAST = 0x0109;
// The mouse range shares its ends with WM_MOUSEMOVE and WM_MOUSEHWHEEL; 0x020B to 0x020D fall
// inside it but have no name here.
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;
constexpr UINT WM_MOUSELAST = 0x020E;
constexpr UINT WM_DROPFILES = 0x0233;

// WM_ACTIVATE wParam (low word)
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;
constexpr WORD WA_CLICKACTIVE = 2;

// WM_SIZE wParam
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// Mouse-message wParam key flags
constexpr WPARAM MK_LBUTTON = 0x0001;
// Single bits, combined with OR: left button plus Shift is 0x0005.
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
// One wheel notch; the signed amount sits in the high word of wParam, read by
// GET_WHEEL_DELTA_WPARAM.
constexpr int WHEEL_DELTA = 120;

// Key-message lParam bits
constexpr LPARAM KF_EXTENDED_BIT = LPARAM(1) << 24;
constexpr LPARAM KF_ALTDOWN_BIT = LPARAM(1) << 29; // context code: Alt held
constexpr LPARAM KF_REPEAT_BIT = LPARAM(1) << 30;  // previous key state: was down
// With a 64-bit LPARAM this is the positive value 0x80000000, not the sign, so test it with & and
// not with lParam < 0.
constexpr LPARAM KF_UP_BIT = LPARAM(1) << 31;      // transition state: being released

// ---- Parameter packing ----------------------------------------------------
constexpr WORD LOWORD(std::uintptr_t v)
{
    return WORD(v & 0xFFFF);
}
constexpr WORD HIWORD(std::uintptr_t v)
{
    // Bits above 31 are dropped: 0x00640032 gives 0x64, or 100, here and 0x32, or 50, from LOWORD.
    return WORD((v >> 16) & 0xFFFF);
}
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi)
{
    // Widening to DWORD first keeps a high half of 0x8000 or more from being shifted into the sign
    // of an int. For 50 and 100 the result is 0x00640032.
    return LPARAM(DWORD(lo) | (DWORD(hi) << 16));
}
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi)
{
    return WPARAM(DWORD(lo) | (DWORD(hi) << 16));
}
constexpr int GET_X_LPARAM(LPARAM lp)
{
    // The SHORT step restores the sign: a low word of 0xFFF6 is -10, where LOWORD alone would give
    // 65526. Coordinates can be negative, so use this and not LOWORD.
    return int(SHORT(LOWORD(std::uintptr_t(lp))));
}
constexpr int GET_Y_LPARAM(LPARAM lp)
{
    return int(SHORT(HIWORD(std::uintptr_t(lp))));
}
constexpr int GET_WHEEL_DELTA_WPARAM(WPARAM wp)
{
    // A high word of 0xFF88 gives -120, one notch in the negative direction.
    return int(SHORT(HIWORD(wp)));
}

// ---- Virtual-key codes ----------------------------------------------------
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_CANCEL = 0x03;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_XBUTTON1 = 0x05;
constexpr int VK_XBUTTON2 = 0x06;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_RETURN = 0x0D;
// Shift, Control and Menu here are the side-neutral codes; the left and right keys have their own
// codes from 0xA0 to 0xA5.
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12; // Alt
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21; // Page Up
constexpr int VK_NEXT = 0x22;  // Page Down
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SELECT = 0x29;
constexpr int VK_PRINT = 0x2A;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_HELP = 0x2F;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A (their ASCII codes).
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
// The keypad digits run without gaps, so digit n is VK_NUMPAD0 + n; they differ from the main
// row's '0' to '9'.
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_NUMPAD1 = 0x61;
constexpr int VK_NUMPAD2 = 0x62;
constexpr int VK_NUMPAD3 = 0x63;
constexpr int VK_NUMPAD4 = 0x64;
constexpr int VK_NUMPAD5 = 0x65;
constexpr int VK_NUMPAD6 = 0x66;
constexpr int VK_NUMPAD7 = 0x67;
constexpr int VK_NUMPAD8 = 0x68;
constexpr int VK_NUMPAD9 = 0x69;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SEPARATOR = 0x6C;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_F8 = 0x77;
constexpr int VK_F9 = 0x78;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;
constexpr int VK_F13 = 0x7C;
// Function keys are consecutive, so Fn is VK_F1 + n - 1: F24 is 0x70 + 23 = 0x87. F14 to F23 have
// no names here but fit the same rule.
constexpr int VK_F24 = 0x87;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;
// The characters beside the OEM codes are those of a US layout, unshifted then shifted; other
// layouts may print something else on the key.
constexpr int VK_OEM_1 = 0xBA;      // ;:
constexpr int VK_OEM_PLUS = 0xBB;   // =+
constexpr int VK_OEM_COMMA = 0xBC;  // ,<
constexpr int VK_OEM_MINUS = 0xBD;  // -_
constexpr int VK_OEM_PERIOD = 0xBE; // .>
constexpr int VK_OEM_2 = 0xBF;      // /?
constexpr int VK_OEM_3 = 0xC0;      // `~
constexpr int VK_OEM_4 = 0xDB;      // [{
constexpr int VK_OEM_5 = 0xDC;      // \|
constexpr int VK_OEM_6 = 0xDD;      // ]}
constexpr int VK_OEM_7 = 0xDE;      // '"
constexpr int VK_OEM_102 = 0xE2;    // the extra key of 102-key layouts

// ---- Window style bits ----------------------------------------------------
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits, so test with (style & WS_CAPTION) == WS_CAPTION; a plain non-zero test also matches a
// window that has only WS_BORDER.
constexpr DWORD WS_CAPTION = 0x00C00000; // border | dialog frame
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_SIZEBOX = WS_THICKFRAME;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// WS_OVERLAPPED is zero and adds nothing to the value, so it cannot be tested for with &.
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX; // 0xCF0000
// Extended styles are a separate set of bits: WS_EX_APPWINDOW has the same value as WS_THICKFRAME,
// so the two sets must not be mixed in one word.
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

constexpr int GWL_STYLE = -16;

// ShowWindow commands
constexpr int SW_HIDE = 0;
// Commands are plain numbers, not flags: 3 is not a combination of 1 and 2.
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// GetSystemMetrics indices
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// Message box types and results
constexpr UINT MB_OK = 0x00000000;
// The icon is a number within bits 4 to 7, not a flag. MB_ICONWARNING (0x30) contains the bit of
// MB_ICONERROR (0x10), so mask with 0xF0 and compare, as MessageBox does.
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr int IDOK = 1;

// Error codes used by the layer
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_BAD_ARGUMENTS = 160;
constexpr DWORD ERROR_DEVICE_NOT_CONNECTED = 1167;

} // namespace Platform
