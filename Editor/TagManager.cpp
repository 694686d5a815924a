/*
 * Draws a window with one text field per entity tag, editing the shared tag table in place and
 * rebuilding the tags' combo after a name changes.
 */
#include "Editor/TagManager.h"

#include <imgui.h>

#include "Editor/EditorWidgets.h"
#include "Engine/Entity/TagRegistry.h"

namespace
{
const EditorWindowType<TagManager> tagManagerType(Editor::TagManagerSlot);
} // namespace

TagManager::TagManager(const std::string& title, bool open) : EWindow(title, open), tags(&TagRegistry::Instance())
{}

void TagManager::Draw()
{
    m_idCounter = 0;
    for (std::size_t t = 0; t < tags->names.size(); ++t)
    {
        ImGui::PushID(++m_idCounter);
        // Copied first because InputText edits the name in place.
        const std::string before = tags->names[t];
        widgets->InputText("Tag: " + std::to_string(t + 1), &tags->names[t]);
        if (tags->names[t] != before)
            tags->RebuildCombo();
        ImGui::PopID();
    }
}
