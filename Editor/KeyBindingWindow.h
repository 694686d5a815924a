#pragma once
// The "Key Bindings" window: one combo per gamepad button choosing the
// keyboard key bound to it. A key that another button already has is refused.
#include <string>

#include "Editor/Editor.h"

class InputManager;

class KeyBindingWindow : public EWindow
{
public:
    KeyBindingWindow(const std::string& title, bool open);

    void Draw() override;

    // Binds the key to the button unless another button has it; false when refused.
    static bool Rebind(InputManager& input, int button, int keyCode);
};
