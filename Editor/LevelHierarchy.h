#pragma once
// The "Level Hierarchy" window: the edited level's name and scenes, and for
// one scene at a time the tree of its entities. Creates scenes and entities,
// removes scenes with their files, deletes and selects entities, and
// re-parents them by dragging a row onto another row or onto the thin slots
// between rows. Entity creation, deletion and re-parenting are recorded for
// undo; scene edits are not.
//
// What must stay true: a scene file is deleted only for a scene that the
// removal actually took out of the level, under the level's stored name,
// and never for a name that could leave Data/Scenes/.
#include <string>

#include "Editor/Editor.h"
#include "Engine/Entity/Handle.h"

class Entity;
class HierarchyComponent;
class Level;
class Scene;

// Window state kept across frames, one copy for the program.
struct HierarchyChoices
{
    int creationMode = 0; // 0 "Empty Entity", 1 "Archetype"
    int sceneIndex = -1;
    std::string sceneName;
    int archetypeIndex = -1;
    std::string archetypeName;
    std::string filter;
    int openScene = -1; // the scene whose "Entities" header is open
};

class LevelHierarchy : public EWindow
{
public:
    LevelHierarchy(const std::string& title, bool open);

    void Draw() override;
    void DrawPopups() override;

    // One drop slot; a drop here attaches to target (null: the top level).
    void DrawDropSlot(Handle target);
    // Right after a row's tree node: drag state and double-click selection.
    void HandleDragDrop(Handle entity);
    // Whether the drop target lies inside the dragged entity's subtree.
    bool IsInsideDragged() const;
    // Applies a pending drop; once per frame after the open scene's list.
    void CompleteDrop();
    // The child rows of one entity, recursively.
    void DrawEntityNode(HierarchyComponent& parent);

    // The level the window shows: the edited level in edit mode, else the
    // running level; null when there is none.
    Level* LevelShown() const;

    // "Scn" followed by the first n, counting up from what the names hold,
    // that no scene of the level is named.
    static std::string NewSceneName(const Level& level);
    // Takes the scene out of the level and, only when that removed one,
    // deletes its file Data/Scenes/<level file name>_<scene>.xml. False when
    // nothing was removed or the file name was refused.
    static bool RemoveSceneAndFile(Level& level, const std::string& sceneName);
    // A name that can stand as one part of a file name in a data folder:
    // not empty, no '/', '\\' or "..".
    static bool IsSafeFileNamePart(const std::string& name);

    int m_idCounter = 0;
    bool m_removeScenePending = false;
    std::string m_sceneToRemove;
    bool m_dragging = false;
    bool m_dropPending = false;
    Handle m_draggedEntity;
    Handle m_dropTarget;

    static inline HierarchyChoices choices;

private:
    void DrawCreation(Level& level);
    void DrawScenes(Level& level);
    void DrawTopLevelRows(Scene& scene);
    // One entity row under slotTarget's slot; true when its "X" deleted it.
    bool DrawRow(Entity& entity, Handle handle, Handle slotTarget, bool returnOnDelete);
};
