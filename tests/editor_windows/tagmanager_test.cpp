/*
 * Types into the tag window's first field and checks that both the tag's name and the combo text
 * built from the names follow.
 */
#include <gtest/gtest.h>
#include <string>

#include "Editor/TagManager.h"
#include "Engine/Entity/TagRegistry.h"
#include "tests/editor_windows/ItemFinder.h"
#include "tests/support/ImGuiHeadless.h"

TEST(TagManagerWindow, TypingIntoTheFirstFieldRenamesTagZeroAndRebuildsTheCombo)
{
    TagRegistry& tags = TagRegistry::Instance();
    // The registry is a singleton, so the old name is put back at the end.
    const std::string saved = tags.names[0];
    tags.names[0] = "Crate";
    tags.RebuildCombo();

    TagManager window("Tag Manager", true);
    ImGuiHeadless ui;
    ui.draw = [&] { DrawWindowAt(window, ImVec2(600, 700)); };
    ui.Step();
    // The field sits under the manager's own id 1 and the widget counter's 0.
    const ImGuiWindow* w = ImGui::FindWindowByName("Tag Manager");
    ImVec2 at;
    ASSERT_TRUE(FindItem(ui, w, ItemId(Under(Under(w->ID, 1), 0), "Tag: 1"), at));
    ui.Click(at);
    ui.PressKey(ImGuiKey_End);
    ui.Type("s");
    EXPECT_EQ(tags.names[0], "Crates");
    // The length is passed because the combo separates names with null characters, where a plain
    // literal would end.
    EXPECT_EQ(tags.combo.substr(0, 7), std::string("Crates\0", 7));

    tags.names[0] = saved;
    tags.RebuildCombo();
}
