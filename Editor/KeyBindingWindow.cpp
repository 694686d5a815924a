/*
 * Draws one combo per button, each starting from the key now bound, and passes a changed choice to
 * a check that refuses keys already in use. The bindings live in the input manager, so nothing is
 * kept here between frames.
 */
#include "Editor/KeyBindingWindow.h"

#include <algorithm>
#include <imgui.h>

#include "Editor/EditorWidgets.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Registration/ButtonNames.h"

namespace
{
const EditorWindowType<KeyBindingWindow> keyBindingWindowType(Editor::KeyBindingsSlot);
} // namespace

KeyBindingWindow::KeyBindingWindow(const std::string& title, bool open) : EWindow(title, open)
{}

bool KeyBindingWindow::Rebind(InputManager& input, int button, int keyCode)
{
    if (keyCode < 0)
        return false;
    // The button's own binding is skipped, so choosing the key it already has succeeds.
    const bool taken = std::any_of(input.keyBindings.begin(), input.keyBindings.end(), [&](const auto& binding) {
        return binding.first != button && binding.second == keyCode;
    });
    if (taken)
        return false;
    input.keyBindings[static_cast<std::uint8_t>(button)] = keyCode;
    return true;
}

void KeyBindingWindow::Draw()
{
    InputManager& input = InputManager::Instance();
    for (std::size_t i = 0; i < ButtonNames.size(); ++i)
    {
        const int button = static_cast<int>(i);
        const std::int32_t key = input.keyBindings[static_cast<std::uint8_t>(button)];
        // Keys the list does not offer (Shift, Control) show no entry.
        int index = input.GetKeyNameIndex(key);
        std::string chosen;
        ImGui::PushID(ButtonNames[i].c_str());
        const bool changed = widgets->Combo(ButtonNames[i], input.keyNameList, input.keyNames, index, chosen);
        ImGui::PopID();
        // The result is not needed: after a refusal, the next draw reads the index from the
        // unchanged binding again.
        if (changed)
            Rebind(input, button, input.GetKeyCode(index));
    }
}
