#include <functional>
#include <gtest/gtest.h>
#include <utility>

#include "Editor/KeyBindingWindow.h"
#include "Engine/Input/InputManager.h"
#include "tests/editor_windows/ItemFinder.h"
#include "tests/support/ImGuiHeadless.h"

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

TEST(KeyBindings, PickingAKeyInTheWindowBindsItToThatButton)
{
    InputManager& input = InputManager::Instance();
    const auto saved = input.keyBindings;
    const std::string savedList = input.keyNameList;
    // The list the bindings file's loading builds.
    input.keyNameList.clear();
    for (const std::string& name : input.keyNames)
        input.keyNameList.append(name).push_back('\0');
    input.keyBindings[1] = '2';
    KeyBindingWindow window("Key Bindings", true);
    ImGuiHeadless ui;
    std::function<void()> once; // run at the start of the next frame only
    ui.draw = [&] {
        if (auto run = std::exchange(once, nullptr))
            run();
        DrawWindowAt(window, ImVec2(600, 700));
    };
    ui.Step();
    // B_Y's combo: the window's second row, widget 1 under the button's name.
    const ImGuiWindow* w = ImGui::FindWindowByName("Key Bindings");
    const ImGuiID combo = ItemId(Under(ItemId(w->ID, "B_Y"), 1), "B_Y");
    once = [&] { ImGui::ActivateItem(combo); };
    ui.Step(2);
    ImGuiWindow* popup = ImGui::FindWindowByName("##Combo_00");
    ASSERT_NE(popup, nullptr) << "the combo did not open";
    // A row the open list shows: the one after the bound key's, which the
    // list scrolls to.
    const int three = input.GetKeyNameIndex('3');
    ASSERT_EQ(three, input.GetKeyNameIndex('2') + 1);
    once = [&] { ImGui::ActivateItem(ImHashStr("3", 0, ImHashData(&three, sizeof three, popup->ID))); };
    ui.Step(2);
    EXPECT_EQ(input.keyBindings[1], '3');
    input.keyBindings = saved;
    input.keyNameList = savedList;
}
