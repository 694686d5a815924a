/*
 * Shows a level's scenes and entities as a tree, where entities can be created, selected, deleted
 * and given a new parent by dragging. Drawing a row may start a drag, note a drop target or mark a
 * drop as pending; the links change only once a scene's top-level rows are all drawn, so no child
 * list is altered by a drop while it is walked. Rows and their children draw each other
 * recursively. Removing a scene is likewise only noted among the rows and carried out from the
 * popup, after confirmation.
 */
#include "Editor/LevelHierarchy.h"

#include <algorithm>
#include <cstdio>
#include <imgui.h>
#include <utility>
#include <vector>

#include "Editor/EditorWidgets.h"
#include "Editor/Undo/UMRManager.h"
#include "Engine/Core/Application.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Registration/AssetPaths.h"

namespace
{
const EditorWindowType<LevelHierarchy> levelHierarchyType(Editor::LevelHierarchySlot);
constexpr float kSlotHeight = 7.5f;
constexpr float kMarkHeight = 2.5f;

HierarchyComponent* EnsureHierarchy(Entity& entity)
{
    // AddComponent on a present component only adds a reference.
    if (HierarchyComponent* hierarchy = entity.GetComponent<HierarchyComponent>())
        return hierarchy;
    return entity.AddComponent<HierarchyComponent>();
}

bool HasChildren(const HierarchyComponent* hierarchy)
{
    return hierarchy && !hierarchy->children.empty();
}

// The scene's entities in creation order (ids only grow).
std::vector<std::pair<std::int32_t, Handle>> EntitiesInOrder(const Scene& scene)
{
    // A copy of the handles, so the walk does not depend on the scene's own container. A handle
    // may lose its entity during the walk, and the caller checks each one.
    std::vector<std::pair<std::int32_t, Handle>> rows;
    rows.reserve(scene.entities.size());
    for (const auto& [id, record] : scene.entities)
        rows.emplace_back(id, record.handle);
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return rows;
}
} // namespace

LevelHierarchy::LevelHierarchy(const std::string& title, bool open) : EWindow(title, open)
{}

// In edit mode this is the edited level, otherwise the running one. Either may be null, so callers
// test the result.
Level* LevelHierarchy::LevelShown() const
{
    const Editor& editor = Editor::Instance();
    return editor.IsEditMode() ? editor.editedLevel : Application::Instance().m_currentLevel;
}

std::string LevelHierarchy::NewSceneName(const Level& level)
{
    // The search is for a part of the name, so "Scn10" also counts as a match for "Scn1". With
    // scenes Scn1 and Scn2 in that order, n goes 1, 2, 3.
    int n = 1;
    for (const Scene& scene : level.scenes)
        if (scene.name.find("Scn" + std::to_string(n)) != std::string::npos)
            ++n;
    // The pass above can land on a name in use (Scn2 listed before Scn1):
    // two scenes of one name would share a file and confuse lookups by name.
    auto taken = [&level](const std::string& name) {
        return std::any_of(level.scenes.begin(), level.scenes.end(),
                           [&name](const Scene& scene) { return scene.name == name; });
    };
    // With Scn2 listed before Scn1, the first pass stops at 2, which is taken, and this loop moves
    // on to 3.
    while (taken("Scn" + std::to_string(n)))
        ++n;
    return "Scn" + std::to_string(n);
}

bool LevelHierarchy::IsSafeFileNamePart(const std::string& name)
{
    // The name becomes part of a path that is deleted, so path separators and ".." are refused
    // along with the empty name: "Scn1" passes, "a/b" does not.
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

// Returns true once the scene is gone and the deletion of its file was tried. False means that no
// scene was removed, or that it was removed but a name was unfit for a path and no file was
// touched.
bool LevelHierarchy::RemoveSceneAndFile(Level& level, const std::string& sceneName)
{
    // Whether a scene was removed is told by the name's count in the list before and after.
    const auto listed = std::count(level.sceneNames.begin(), level.sceneNames.end(), sceneName);
    level.RemoveScene(sceneName);
    const auto left = std::count(level.sceneNames.begin(), level.sceneNames.end(), sceneName);
    if (left == listed)
        return false; // no scene of that name: no file of ours to delete
    // The file carries the name the level was loaded under, not an edited one.
    if (!IsSafeFileNamePart(level.fileName) || !IsSafeFileNamePart(sceneName))
        return false;
    // Level file name "Cave" and scene "Scn1" give "Cave_Scn1" between the folder and the
    // extension.
    const std::string path = ScenesFolder + level.fileName + "_" + sceneName + FileExtension;
    std::remove(path.c_str()); // a scene made in the editor has no file yet
    return true;
}

void LevelHierarchy::Draw()
{
    // Restarted for each draw so that the same widgets get the same ids in each frame; ImGui ties
    // their state to those ids.
    m_idCounter = 0;
    Level* level = LevelShown();
    if (!level)
    {
        ImGui::TextUnformatted("No level is being edited.");
        return;
    }
    widgets->InputText("Level Name", &level->name);
    if (ImGui::Button("Create scene"))
        level->AddScene(NewSceneName(*level));
    ImGui::Separator();
    DrawCreation(*level);
    ImGui::Separator();
    widgets->InputText("Filter", &choices.filter);
    DrawScenes(*level);
}

void LevelHierarchy::DrawCreation(Level& level)
{
    if (ImGui::RadioButton("Empty Entity", choices.creationMode == 0))
        choices.creationMode = 0;
    ImGui::SameLine();
    if (ImGui::RadioButton("Archetype", choices.creationMode == 1))
        choices.creationMode = 1;
    widgets->Combo("Scene", level.sceneCombo, level.sceneNames, choices.sceneIndex, choices.sceneName);
    Factory& factory = Factory::Instance();
    if (choices.creationMode == 1)
        widgets->Combo("Archetype", factory.archetypeCombo, factory.archetypeNames, choices.archetypeIndex,
                       choices.archetypeName);
    if (!ImGui::Button("Create entity"))
        return;
    // The scene is found by its chosen name, not by the combo's index. No match means nothing is
    // created.
    Scene* scene = level.GetScene(choices.sceneName);
    if (!scene)
        return;
    // Stays empty when the archetype is unknown, and the check at the end then records nothing.
    Handle created;
    if (choices.creationMode == 0)
    {
        created = scene->CreateEntity();
        // An empty entity is given its scene here; the archetype path hands the scene to the
        // factory instead.
        if (Entity* entity = created.Get<Entity>())
            entity->scene = scene;
    }
    else if (factory.GetArchetypeIndex(choices.archetypeName) >= 0)
        created = factory.CreateFromArchetype(choices.archetypeName, *scene);
    if (created.Get())
        UMRManager::Instance().RecordNewEntityAction(created, 0);
}

void LevelHierarchy::DrawScenes(Level& level)
{
    bool renamed = false;
    int index = 0;
    for (Scene& scene : level.scenes)
    {
        // Counted up front, because an inactive scene leaves the loop body early and the later
        // scenes must keep their positions.
        const int i = index++;
        ImGui::PushID(widgets->widgetCounter++);
        widgets->boolScratch = scene.active;
        ImGui::Checkbox("Active", &widgets->boolScratch);
        ImGui::PopID();
        scene.active = widgets->boolScratch;

        ImGui::SameLine();
        // The name takes the row but the room of its "X", which a narrow
        // window would otherwise cut off.
        const ImGuiStyle& style = ImGui::GetStyle();
        // Text 7 wide, padding 4 and spacing 8 make 7 + 8 + 8 = 23, so a row with 200 left gives
        // the name 177. The lower limit of 1 matters because ImGui gives zero and negative widths
        // meanings of their own.
        const float removeWidth = ImGui::CalcTextSize("X").x + 2.0f * style.FramePadding.x + style.ItemSpacing.x;
        ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x - removeWidth, 1.0f));
        // The field edits the name in place, so the old one is copied for the undo history.
        const std::string before = scene.name;
        if (widgets->InputText("", &scene.name))
        {
            // The undo history names scenes: it follows the rename.
            UMRManager::Instance().SceneRenamed(before, scene.name);
            renamed = true;
        }

        ImGui::SameLine();
        ImGui::PushID(++m_idCounter);
        if (ImGui::Button("X"))
        {
            // Only noted here: removing the scene now would alter the list this loop is walking.
            m_removeScenePending = true;
            m_sceneToRemove = scene.name;
        }
        ImGui::PopID();

        // An inactive scene shows only its name row. This comes before the next PushID, so the id
        // stack stays balanced.
        if (!scene.active)
            continue;
        ImGui::PushID(m_idCounter++);
        // One scene at a time can be open, and -1 means none. While scene 2 is open the other
        // scenes show no "Entities" header, which leaves the remaining space to its list.
        if (choices.openScene == -1 || choices.openScene == i)
        {
            if (ImGui::CollapsingHeader("Entities"))
            {
                choices.openScene = i;
                ImGui::PushID(m_idCounter++);
                ImGui::BeginChild("List", ImGui::GetContentRegionAvail(), false, 0);
                DrawTopLevelRows(scene);
                // All rows have had their chance to set the drop target by now, and no child list
                // is being walked.
                CompleteDrop();
                ImGui::EndChild();
                ImGui::PopID();
            }
            else
                choices.openScene = -1;
        }
        ImGui::PopID();
    }
    // The name list is rebuilt once, after the loop, however many names changed.
    if (renamed)
        level.RebuildSceneNames();
}

void LevelHierarchy::DrawTopLevelRows(Scene& scene)
{
    for (const auto& [id, handle] : EntitiesInOrder(scene))
    {
        Entity* entity = handle.Get<Entity>();
        if (!entity)
            continue;
        // A case-sensitive match on part of the name, tested only for entities of this list. Child
        // rows are not filtered, and a child whose parent is filtered out does not appear either.
        if (!choices.filter.empty() && entity->name.find(choices.filter) == std::string::npos)
            continue;
        ImGui::PushID(entity->entityID);
        // Drawn under its parent; a parent that is gone counts as none.
        const HierarchyComponent* hierarchy = entity->GetComponent<HierarchyComponent>();
        if (!hierarchy || !hierarchy->GetParent())
            DrawRow(*entity, handle, Handle{}, false);
        ImGui::PopID();
    }
}

// Draws the gap above the row, its delete button, the name and any children. The slot target is
// the parent an entity gets when dropped in the gap: an empty handle at the top level, the shared
// parent among children. The result tells whether the row was deleted.
bool LevelHierarchy::DrawRow(Entity& entity, Handle handle, Handle slotTarget, bool returnOnDelete)
{
    DrawDropSlot(slotTarget);
    const bool deleted = ImGui::Button("X");
    // ImGui's item queries refer to the last widget, so this is read before the name is drawn.
    const bool buttonActive = ImGui::IsItemActive();
    if (deleted)
    {
        owner->DeleteEntity(handle);
        // Deleting a child edits its parent's child list, which the caller walks.
        if (returnOnDelete)
            return true;
    }
    ImGui::SameLine();
    const bool selected = owner->selection == handle;
    HierarchyComponent* hierarchy = entity.GetComponent<HierarchyComponent>();
    if (HasChildren(hierarchy))
    {
        // Only the arrow opens the node, which leaves a click on the name free to select or drag.
        ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow;
        if (selected)
            flags |= ImGuiTreeNodeFlags_Selected;
        // Names are data: shown as they are, never parsed for ids or formats.
        const bool open = ImGui::TreeNodeEx("Entity", flags, "%s", entity.name.c_str());
        if (ImGui::IsItemClicked(0))
            owner->selection = handle;
        // Must directly follow the node, because it asks about the last item; once the children
        // are drawn, that would be one of theirs.
        HandleDragDrop(handle);
        if (open)
        {
            DrawEntityNode(*hierarchy);
            ImGui::TreePop();
        }
    }
    else
    {
        // A leaf pushes nothing onto the tree stack, so this branch has no TreePop.
        ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
        // A leaf is also highlighted while its "X" is held down and while it is the drop target.
        if (selected || buttonActive || handle == m_dropTarget)
            flags |= ImGuiTreeNodeFlags_Selected;
        ImGui::TreeNodeEx("Entity", flags, "%s", entity.name.c_str());
        if (ImGui::IsItemClicked(0))
            owner->selection = handle;
        HandleDragDrop(handle);
    }
    return deleted;
}

void LevelHierarchy::DrawEntityNode(HierarchyComponent& parent)
{
    const Handle parentHandle = parent.owner->GetHandle();
    const std::int32_t parentID = parent.owner->entityID;
    for (const Handle& childHandle : parent.children)
    {
        // A child that is gone has no row (its id and name cannot be read).
        Entity* child = childHandle.Get<Entity>();
        if (!child)
            continue;
        const std::string id = "Child entity " + std::to_string(parentID) + " " + std::to_string(child->entityID);
        ImGui::PushID(id.c_str());
        const HierarchyComponent* own = child->GetComponent<HierarchyComponent>();
        // The child's own parent handle decides: an entry whose child names another parent is
        // skipped. The id is popped first to keep the stack balanced.
        if (own && own->parent != parentHandle)
        {
            ImGui::PopID();
            continue;
        }
        const bool deleted = DrawRow(*child, childHandle, parentHandle, true);
        ImGui::PopID();
        if (deleted)
            return;
    }
}

void LevelHierarchy::DrawDropSlot(Handle target)
{
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::Dummy(ImVec2(width, kSlotHeight));
    // The plain rectangle test is needed because the dragged row is still the active item, and
    // ImGui's usual hover test fails for other items meanwhile.
    if (m_dragging && ImGui::IsItemHovered(ImGuiHoveredFlags_RectOnly))
    {
        ImGui::Separator();
        ImGui::Dummy(ImVec2(width, kMarkHeight));
        m_dropTarget = target;
    }
}

void LevelHierarchy::HandleDragDrop(Handle entity)
{
    // A drag starts on the press itself: a click is a drag of length zero.
    if (ImGui::IsItemActive())
    {
        if (!m_dragging)
        {
            m_dragging = true;
            m_draggedEntity = entity;
        }
    }
    else if (m_dragging && entity == m_draggedEntity)
    {
        // The dragged row is no longer held, so the button was released. The target is the one
        // noted last, and the drop itself waits for CompleteDrop.
        m_dragging = false;
        m_dropPending = true;
    }
    const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_RectOnly);
    Entity* shown = entity.Get<Entity>();
    if (m_dragging && hovered)
    {
        if (entity == m_draggedEntity)
        {
            // Releasing on the dragged row itself changes nothing.
            const HierarchyComponent* hierarchy = shown ? shown->GetComponent<HierarchyComponent>() : nullptr;
            // With its own parent as the target, CompleteDrop finds old and new parent equal and
            // does nothing. A row without a parent gets an empty target, with the same outcome.
            m_dropTarget = hierarchy ? hierarchy->parent : Handle{};
        }
        else
            m_dropTarget = entity;
    }
    // A single click only sets the selection, while a double click goes through the editor's
    // Select. Entities with a UIRenderer are left out of the latter.
    if (ImGui::IsMouseDoubleClicked(0) && hovered && shown && !shown->HasComponent<UIRenderer>())
        owner->Select(entity);
}

// Climbs from the drop target through its parents looking for the dragged entity. With A above B
// above C, dropping A on C finds B, then A, and returns true; linking them would close a loop. The
// target itself is not compared, so the caller tests that case.
bool LevelHierarchy::IsInsideDragged() const
{
    Entity* target = m_dropTarget.Get<Entity>();
    const HierarchyComponent* hierarchy = target ? target->GetComponent<HierarchyComponent>() : nullptr;
    while (hierarchy)
    {
        Entity* parent = hierarchy->parent.Get<Entity>();
        if (!parent)
            return false;
        if (hierarchy->parent == m_draggedEntity)
            return true;
        hierarchy = parent->GetComponent<HierarchyComponent>();
    }
    return false;
}

// Carries out a released drag. No target detaches the entity, and a new target attaches or moves
// it. A target inside the dragged entity's own subtree is ignored. Undo kinds used here are 0 for
// attaching, 1 for detaching and 2 for moving.
void LevelHierarchy::CompleteDrop()
{
    if (!m_dropPending)
        return;
    Entity* dragged = m_draggedEntity.Get<Entity>();
    if (!dragged)
        return;
    const Handle child = m_draggedEntity;
    // Read, not made: a click is a drop onto the row's own parent and must
    // leave the entity's components as they are. Linking adds what it needs.
    const HierarchyComponent* hierarchy = dragged->GetComponent<HierarchyComponent>();
    const Handle oldParent = hierarchy ? hierarchy->parent : Handle{};
    Entity* oldParentEntity = oldParent.Get<Entity>();
    // A parent without a hierarchy of its own holds no child list to leave.
    HierarchyComponent* oldParentHierarchy =
        oldParentEntity ? oldParentEntity->GetComponent<HierarchyComponent>() : nullptr;
    if (!oldParentHierarchy)
        oldParentEntity = nullptr;
    Entity* target = m_dropTarget.Get<Entity>();
    UMRManager& undo = UMRManager::Instance();
    if (!target)
    {
        if (oldParentEntity)
        {
            // Recorded before the link is cut, with the old parent's handle taken beforehand.
            undo.RecordParentingAction(1, oldParent, child, Handle{});
            oldParentHierarchy->RemoveChild(child);
        }
    }
    else if (!IsInsideDragged() && target != dragged)
    {
        const Handle newParent = m_dropTarget;
        if (oldParentEntity)
        {
            // Dropping onto the present parent, as a plain click does, records and changes
            // nothing.
            if (oldParentEntity != target)
            {
                undo.RecordParentingAction(2, newParent, child, oldParent);
                oldParentHierarchy->RemoveChild(child);
                EnsureHierarchy(*target)->AddChild(child);
            }
        }
        else
        {
            undo.RecordParentingAction(0, newParent, child, Handle{});
            EnsureHierarchy(*target)->AddChild(child);
        }
    }
    // Forgotten even when the drop changed nothing; a target left behind would also keep its row
    // highlighted.
    m_dropTarget = Handle{};
    m_draggedEntity = Handle{};
    m_dropPending = false;
}

void LevelHierarchy::DrawPopups()
{
    // The popup is opened here and not at the "X" button, because ImGui looks it up by the id
    // stack, which differs inside the scene rows. Both buttons clear the flag, or the popup would
    // open again in the next frame.
    if (m_removeScenePending)
        ImGui::OpenPopup("Remove scene");
    // EndPopup may be called only when this returned true.
    if (!ImGui::BeginPopupModal("Remove scene"))
        return;
    ImGui::TextUnformatted("Do you really want to remove this scene?");
    ImGui::TextUnformatted("You CANNOT undo this action!");
    if (ImGui::Button("Yes"))
    {
        // The level is fetched again, since several frames may lie between the click on "X" and
        // this answer. The scene is found by the name noted at that click.
        if (Level* level = LevelShown())
            RemoveSceneAndFile(*level, m_sceneToRemove);
        m_removeScenePending = false;
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("No"))
    {
        m_removeScenePending = false;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}
