/*
 * Presses the archetype editor's delete button in headless frames and checks that the chosen
 * archetype leaves the factory's list and the disk while its neighbour stays. The window works on
 * shared state in Factory, Application and ArchetypeEditor, which the test fills beforehand.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "Editor/ArchetypeEditor.h"
#include "Engine/Core/Application.h"
#include "Engine/Entity/Factory.h"
#include "tests/editor_windows/ItemFinder.h"
#include "tests/support/ImGuiHeadless.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

TEST(ArchetypeEditorWindow, DeleteArchetypeDeletesTheChosenOneAndItsFile)
{
    // The paths below are relative, so the test must work inside its own folder.
    TempFolder folder("archetypeeditor", TempFolder::Enter);
    WriteFile("Data/Archetypes/Barrel.xml", "<Archetype><Barrel /></Archetype>\n");
    WriteFile("Data/Archetypes/Crate.xml", "<Archetype><Crate /></Archetype>\n");
    Factory& factory = Factory::Instance();
    const auto savedNames = factory.archetypeNames;
    const auto savedLevels = Application::Instance().m_levelNames;
    Application::Instance().m_levelNames.clear();
    factory.archetypeNames = {"Barrel", "Crate"};
    factory.RebuildArchetypeCombo();
    // Index and name must agree with the list above, where Crate is at 1.
    ArchetypeEditor::choice = {1, "Crate"};

    ArchetypeEditor window("Archetype Editor", true);
    ImGuiHeadless ui;
    ui.draw = [&] { DrawWindowAt(window, ImVec2(600, 400)); };
    // ImGui knows the window after its first frame, so the lookup by name has to follow this step.
    ui.Step();
    ImVec2 at;
    const ImGuiWindow* w = ImGui::FindWindowByName("Archetype Editor");
    ASSERT_TRUE(FindItem(ui, w, ItemId(w->ID, "Delete Archetype"), at));
    ui.Click(at);
    EXPECT_EQ(factory.archetypeNames, (std::vector<std::string>{"Barrel"}));
    EXPECT_FALSE(fs::exists("Data/Archetypes/Crate.xml"));
    EXPECT_TRUE(fs::exists("Data/Archetypes/Barrel.xml"));
    EXPECT_EQ(ArchetypeEditor::choice.index, -1);

    factory.archetypeNames = savedNames;
    factory.RebuildArchetypeCombo();
    Application::Instance().m_levelNames = savedLevels;
}
