/*
 * Checks the step from SDL scancodes to Windows virtual keys, and the table of held keys. One
 * physical key can need several facts: its stored code, a generic code for a sided modifier, a
 * hardware scan code and the extended bit. The held-key table is shared by the whole process, so
 * the test that uses it clears it before and after.
 */
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include "Engine/Platform/Keyboard.h"

using namespace Platform;

// Both Enter keys give 13. Unknown, negative and past-the-end scancodes give 0, meaning no key.
TEST(VirtualKeys, ScancodesMapToStoredCodes)
{
    // Codes as Config/KeyBindings.xml stores them.
    struct Case
    {
        int scancode;
        int vk;
    } cases[] = {
        {SDL_SCANCODE_A, 65},      {SDL_SCANCODE_Z, 90},        {SDL_SCANCODE_W, 87},
        {SDL_SCANCODE_0, 48},      {SDL_SCANCODE_1, 49},        {SDL_SCANCODE_9, 57},
        {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_KP_ENTER, 13}, {SDL_SCANCODE_ESCAPE, 27},
        {SDL_SCANCODE_SPACE, 32},  {SDL_SCANCODE_BACKSPACE, 8}, {SDL_SCANCODE_TAB, 9},
        {SDL_SCANCODE_LEFT, 37},   {SDL_SCANCODE_UP, 38},       {SDL_SCANCODE_RIGHT, 39},
        {SDL_SCANCODE_DOWN, 40},   {SDL_SCANCODE_F1, 0x70},     {SDL_SCANCODE_F4, 0x73},
        {SDL_SCANCODE_F10, 0x79},  {SDL_SCANCODE_F12, 0x7B},    {SDL_SCANCODE_KP_0, 0x60},
        {SDL_SCANCODE_KP_9, 0x69}, {SDL_SCANCODE_LSHIFT, 160},  {SDL_SCANCODE_RSHIFT, 161},
        {SDL_SCANCODE_LCTRL, 162}, {SDL_SCANCODE_RCTRL, 163},   {SDL_SCANCODE_LALT, 164},
        {SDL_SCANCODE_RALT, 165},  {SDL_SCANCODE_DELETE, 0x2E}, {SDL_SCANCODE_PAGEUP, 0x21},
        {SDL_SCANCODE_UNKNOWN, 0}, {SDL_NUM_SCANCODES, 0},      {-5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyFromScancode(c.scancode), c.vk) << "scancode " << c.scancode;
}

TEST(VirtualKeys, SidedModifiersHaveGenericCodes)
{
    // Zero means there is no separate generic code: 'A' has no sides, and VK_SHIFT is already
    // generic.
    struct Case
    {
        int vk, generic;
    } cases[] = {{VK_LSHIFT, VK_SHIFT},
                 {VK_RSHIFT, VK_SHIFT},
                 {VK_LCONTROL, VK_CONTROL},
                 {VK_RCONTROL, VK_CONTROL},
                 {VK_LMENU, VK_MENU},
                 {VK_RMENU, VK_MENU},
                 {'A', 0},
                 {VK_SHIFT, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GenericVirtualKey(c.vk), c.generic) << c.vk;
}

TEST(VirtualKeys, ExtendedBitOnlyForExtendedKeys)
{
    EXPECT_TRUE(IsExtendedScancode(SDL_SCANCODE_RIGHT));
    EXPECT_TRUE(IsExtendedScancode(SDL_SCANCODE_RCTRL));
    // Keypad Enter and Return share a virtual key, so the extended bit is what tells them apart.
    EXPECT_TRUE(IsExtendedScancode(SDL_SCANCODE_KP_ENTER));
    EXPECT_FALSE(IsExtendedScancode(SDL_SCANCODE_LCTRL));
    EXPECT_FALSE(IsExtendedScancode(SDL_SCANCODE_RETURN));
    EXPECT_EQ(HardwareScanCode(SDL_SCANCODE_ESCAPE), 0x01);
    // SDL numbers the A key 4; the PC scan code is 0x1E, so the two numberings cannot be used for
    // each other.
    EXPECT_EQ(HardwareScanCode(SDL_SCANCODE_A), 0x1E);
}

TEST(KeyState, TopBitWhileHeldAndOutOfRangeIsUp)
{
    ClearKeyStates();
    SetKeyHeld(VK_LSHIFT, true);
    EXPECT_EQ(std::uint16_t(GetAsyncKeyState(VK_LSHIFT)) & 0x8000, 0x8000);
    EXPECT_EQ(GetAsyncKeyState(VK_RSHIFT), 0);
    // The table covers codes 0 to 255, so these are the first values outside it on either side.
    EXPECT_FALSE(KeyHeld(-1));
    EXPECT_FALSE(KeyHeld(256));
    SetKeyHeld(999, true); // ignored, no crash
    ClearKeyStates();
    EXPECT_FALSE(KeyHeld(VK_LSHIFT));
}
