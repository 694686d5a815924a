/*
 * Draws a combo over the factory's archetypes and a button that deletes the chosen one; a callback
 * installed at start-up tells the factory which name that is.
 */
#include "Editor/ArchetypeEditor.h"

#include <imgui.h>

#include "Editor/EditorWidgets.h"
#include "Engine/Entity/Factory.h"

namespace
{
const EditorWindowType<ArchetypeEditor> archetypeEditorType(Editor::ArchetypeEditorSlot);
// The factory deletes what the list has chosen.
const bool choiceInstalled = [] {
    Factory::selectedArchetype = [] { return ArchetypeEditor::choice.name; };
    return true;
}();
} // namespace

ArchetypeEditor::ArchetypeEditor(const std::string& title, bool open) : EWindow(title, open)
{}

void ArchetypeEditor::Draw()
{
    Factory& factory = Factory::Instance();
    if (factory.archetypeNames.empty())
        choice.index = -1;
    widgets->Combo("Archetypes", factory.archetypeCombo, factory.archetypeNames, choice.index, choice.name);
    if (ImGui::Button("Delete Archetype") && factory.GetArchetypeIndex(choice.name) >= 0)
    {
        // DeleteArchetype takes no argument and learns the name through selectedArchetype, so the
        // choice is cleared after the call, not before.
        factory.DeleteArchetype();
        choice.index = -1;
        choice.name.clear();
    }
}
