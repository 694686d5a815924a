#include <gtest/gtest.h>

#include "Editor/KeyBindingWindow.h"
#include "Engine/Input/InputManager.h"

TEST(KeyBindings, AKeyAnotherButtonHasIsRefused)
{
    struct Case
    {
        int button;
        int key;
        bool accepted;
        int boundAfter;
    };
    const Case cases[] = {
        {1, '1', false, '2'}, // B_Y onto B_X's key
        {1, 'Z', true, 'Z'},  // a free key
        {1, '2', true, '2'},  // its own key again
        {0, 'W', false, '1'}, // a key a stick direction has
        {1, -1, false, '2'},  // not a listed key
    };
    for (const Case& c : cases)
    {
        InputManager input;
        input.keyBindings = {{0, '1'}, {1, '2'}, {14, 'W'}};
        EXPECT_EQ(KeyBindingWindow::Rebind(input, c.button, c.key), c.accepted) << c.button << " " << c.key;
        EXPECT_EQ(input.keyBindings[static_cast<std::uint8_t>(c.button)], c.boundAfter);
    }
}
