#pragma once
// The editor's undo manager: an undo stack and a redo stack of recorded
// actions, one record operation per kind of editor change, and the two maps
// through which actions find entities that other actions deleted and
// re-created.
//
//     entity->name = typed;                                    // the edit
//     UMRManager::Instance().RecordEntityNameAction(h, old, merge);
//     ...
//     UMRManager::Instance().Undo();                           // Ctrl+Z
//     UMRManager::Instance().Redo();                           // Ctrl+Y
//
// What stays true:
// - Records are accepted only in edit mode and never for entities of the
//   editor-owned entity's scene; a refused record changes nothing.
// - Every accepted record empties the redo stack; Undo and Redo never do.
// - The remap only grows ids (ids are never reused), so resolving ends; an
//   entry is never replaced.
// - First-action entries name their action by its serial number, which never
//   repeats, so an entry outliving its action matches nothing.
// Main thread only.
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

#include "Editor/Undo/UMRAction.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Entity/Handle.h"

class Entity;
class Level;
class SoundComponent;
template <class T, class V>
class UMRDataAction;

class UMRManager
{
public:
    using Stack = std::deque<UMRAction*>;

    // What the manager and its actions read of the editor. The editor hands
    // it over through editorView (Editor/Editor.cpp installs it); without it
    // edit mode is off.
    struct EditorView
    {
        bool editMode = false;
        Level* editedLevel = nullptr; // the level edited while edit mode is on
        Handle editorEntity;          // its scene is never recorded
    };
    static inline EditorView (*editorView)() = nullptr;
    static EditorView View() { return editorView ? editorView() : EditorView{}; }

    static UMRManager& Instance();
    ~UMRManager();
    UMRManager(const UMRManager&) = delete;
    UMRManager& operator=(const UMRManager&) = delete;

    // ---- ids ----
    // Follows the remap from id to the newest re-creation.
    EntityID ResolveEntityID(EntityID id) const;
    // oldId -> newId unless oldId already maps somewhere; the value oldId maps to.
    EntityID LinkEntityID(EntityID oldId, EntityID newId);
    // The first action to register or track an id stays its first action.
    void RegisterAction(EntityID id, const UMRAction* action);
    void TrackAction(EntityID id, const UMRAction* action) { RegisterAction(id, action); }
    // Drops id's remap and first-action entries when action is id's first action.
    void ReleaseAction(EntityID id, const UMRAction* action);

    // ---- stacks ----
    // Destroys every action of the stack, newest first.
    void ClearActions(Stack& stack);
    // A scene of the level in use was renamed: every action of either stack
    // that names it by the old name names it by the new one.
    void SceneRenamed(const std::string& from, const std::string& to);
    // Both stacks and both maps emptied (exit, and tests).
    void Clear();
    // Run at exit by the manager's destruction: Clear.
    void Shutdown() { Clear(); }

    // Executes the top of the undo (redo) stack and moves it onto the other
    // stack. An action that fails is dropped: it may already have turned
    // around, so replaying it later could apply the wrong direction. False,
    // with nothing changed, outside edit mode or with nothing to replay.
    // The history belongs to the level it was recorded on: once another
    // level (or a reload of it) is in use, both stacks are emptied, as the
    // recorded ids name entities of the old one.
    bool Undo();
    bool Redo();

    // ---- records ----
    void RecordEntityNameAction(Handle entity, const std::string& nameBefore, bool merge);
    // mode 0: the entity was just created; 1: it is about to be deleted.
    void RecordNewEntityAction(Handle entity, int mode);
    // mode 0: the script was just added; 1: it is about to be removed.
    void RecordMainScriptAction(const std::string& className, int mode, Handle entity);
    // state 0: the tag was just added; 1: it was just removed.
    void RecordTagAction(Handle entity, std::int32_t tag, int state);
    // type 0: child about to be attached to parent; 1: about to be detached
    // from parent; 2: about to move from otherParent to parent.
    void RecordParentingAction(int type, Handle parent, Handle child, Handle otherParent);
    // mode 0: the sound is about to be added; 1: about to be removed; 2: the
    // value named valueName changed, value is the one before.
    void RecordSoundAction(SoundComponent& component, int mode, const std::string& soundName,
                           const std::string& valueName, float value);
    // kind 0: the component was just added; 1: it is about to be removed.
    // Defined in Editor/Undo/UMRComponentAction.h.
    template <class T>
    void RecordComponentAction(Handle entity, T& component, int kind);
    // One edit of a reflected variable of T's component or script; before is
    // the value from before the edit. Defined with the data actions.
    template <class T, class V>
    void RecordDataAction(Handle entity, const std::string& variableName, const V& before, bool merge);
    // The data action of one edit, built in a MemoryPool block.
    template <class T, class V>
    UMRDataAction<T, V>* NewDataAction(Handle entity, const std::string& variableName, const V& value);

    // ---- what the record operations share ----
    // True when a record of this entity must be refused: edit mode off, the
    // entity gone, or the entity in the editor-owned entity's scene.
    bool Refuses(Handle entity) const;
    // An action of class A built in a MemoryPool block.
    template <class A, class... Args>
    static A* Create(Args&&... args)
    {
        void* block = MemoryPool::Instance().Allocate(sizeof(A));
        A* action = new (block) A(std::forward<Args>(args)...);
        action->blockSize = sizeof(A);
        return action;
    }
    // Destroys an action and gives its block back.
    static void Destroy(UMRAction* action);
    // Pushes an accepted action, tracks id and empties the redo stack (both
    // stacks when the level in use is not the one they were recorded on).
    void Push(UMRAction* action, EntityID id);
    // The newest action of the undo stack, or null.
    UMRAction* Top() const { return undoStack.empty() ? nullptr : undoStack.back(); }
    // Takes the newest action off the undo stack and destroys it (merges).
    void DestroyTop();

    Stack undoStack;
    Stack redoStack;
    std::unordered_map<EntityID, EntityID> remap;
    std::unordered_map<EntityID, std::uint64_t> firstAction;
    // Serial of the level the stacks were recorded on (0: none yet).
    std::uint64_t levelSerial = 0;

private:
    UMRManager();
    bool Replay(Stack& from, Stack& to);
    // Empties the history of another level than the one in use; false when
    // it did. keep, an action just built for the level in use, keeps its ids.
    bool FollowLevel(const UMRAction* keep = nullptr);
};
