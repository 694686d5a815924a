/*
 * Keeps the editor's undo history as two stacks of pool-allocated actions that the manager owns.
 * Each record operation first checks Refuses, then builds an action and hands it to Push, which
 * empties the redo stack. Undo and Redo share Replay, which executes the top action of one stack
 * and moves it to the other. Two id maps sit beside the stacks, so actions can follow entities
 * that were re-created under new ids. Both Push and Replay call FollowLevel first, because history
 * from another level must not be mixed with or replayed on the current one.
 */
#include "Editor/Undo/UMRManager.h"

#include "Editor/Undo/ChangeActions.h"
#include "Editor/Undo/EntityActions.h"
#include "Engine/Audio/SoundComponent.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/ScriptComponent.h"

namespace
{
// A script closed in the inspector is recorded as a removal.
const bool scriptRecordingInstalled = [] {
    // The constant exists only so that its initializer runs this assignment during static
    // initialization.
    ScriptComponent::onScriptClosed = [](const std::string& className, Handle entity) {
        UMRManager::Instance().RecordMainScriptAction(className, 1, entity);
    };
    return true;
}();

// References that entities, scripts and components brought back or copied
// hold name deleted entities by the ids they had: the remap names the
// entities made again in their place.
const bool copiedReferencesFollowTheRemap = [] {
    Factory::currentId = [](std::int32_t id) { return UMRManager::Instance().ResolveEntityID(id); };
    return true;
}();
} // namespace

UMRManager& UMRManager::Instance()
{
    // The pool and the document cache hold the actions and their snapshots:
    // made first, they are destroyed after the manager.
    MemoryPool::Instance();
    ResourceManager::Instance();
    static UMRManager instance;
    return instance;
}

UMRManager::UMRManager() = default;

UMRManager::~UMRManager()
{
    Shutdown();
}

// ---- ids ----

EntityID UMRManager::ResolveEntityID(EntityID id) const
{
    // Follows chains: with 5 -> 9 and 9 -> 12 stored, 5 resolves to 12. An id without an entry
    // resolves to itself.
    for (auto it = remap.find(id); it != remap.end(); it = remap.find(id))
        id = it->second;
    return id;
}

EntityID UMRManager::LinkEntityID(EntityID oldId, EntityID newId)
{
    // An existing entry wins: if 5 -> 9 is stored, linking 5 to 12 changes nothing and returns 9,
    // so callers must use the returned id.
    return remap.try_emplace(oldId, newId).first->second;
}

void UMRManager::RegisterAction(EntityID id, const UMRAction* action)
{
    firstAction.try_emplace(id, action->Serial());
}

void UMRManager::ReleaseAction(EntityID id, const UMRAction* action)
{
    // Only the first action of an id may drop its entries; a release by any later action leaves
    // both maps alone.
    auto it = firstAction.find(id);
    if (it == firstAction.end() || it->second != action->Serial())
        return;
    firstAction.erase(it);
    remap.erase(id);
}

// ---- stacks ----

void UMRManager::Destroy(UMRAction* action)
{
    // The cast yields the start of the complete object, which is the address the pool handed out
    // even if the UMRAction base lies at an offset. It and the size must be read before the
    // destructor ends the object.
    void* block = dynamic_cast<void*>(action);
    const unsigned size = action->blockSize;
    action->~UMRAction();
    MemoryPool::Instance().Free(block, size);
}

void UMRManager::ClearActions(Stack& stack)
{
    while (!stack.empty())
    {
        UMRAction* action = stack.back();
        stack.pop_back();
        Destroy(action);
    }
}

void UMRManager::SceneRenamed(const std::string& from, const std::string& to)
{
    // Data actions look their scene up by name on every Execute, so one left with the old name
    // would no longer find its entity.
    for (Stack* stack : {&undoStack, &redoStack})
        for (UMRAction* action : *stack)
            if (action->sceneName == from)
                action->sceneName = to;
}

void UMRManager::Clear()
{
    ClearActions(undoStack);
    ClearActions(redoStack);
    remap.clear();
    firstAction.clear();
    // Zero makes the next FollowLevel treat the level as the first one seen rather than as a
    // change of level.
    levelSerial = 0;
}

bool UMRManager::FollowLevel(const UMRAction* keep)
{
    const Level* level = UndoLookup::LevelInUse();
    if (!level || level->serial == levelSerial)
        return true;
    const bool hadHistory = levelSerial != 0;
    ClearActions(undoStack);
    ClearActions(redoStack);
    remap.clear();
    // The constructor of keep may have registered ids before Push ran, so entries carrying its
    // serial survive while those of the destroyed actions go.
    std::erase_if(firstAction, [keep](const auto& entry) { return !keep || entry.second != keep->Serial(); });
    levelSerial = level->serial;
    // Going from serial 0 to 7 returns true, as nothing was recorded before; going from 7 to 8
    // returns false, and Replay stops there.
    return !hadHistory;
}

bool UMRManager::Replay(Stack& from, Stack& to)
{
    // Outside edit mode the actions would look in the running level; with
    // no level to work on they could only fail.
    if (!View().editMode || !UndoLookup::LevelInUse() || !FollowLevel() || from.empty())
        return false;
    UMRAction* action = from.back();
    from.pop_back();
    if (!action->Execute())
    {
        Destroy(action);
        return false;
    }
    to.push_back(action);
    return true;
}

bool UMRManager::Undo()
{
    return Replay(undoStack, redoStack);
}

bool UMRManager::Redo()
{
    return Replay(redoStack, undoStack);
}

// ---- what the record operations share ----

bool UMRManager::Refuses(Handle entityHandle) const
{
    const EditorView editor = View();
    const Entity* entity = entityHandle.Get<Entity>();
    if (!entity || !editor.editMode)
        return true;
    // Without an editor-owned entity, own is null and no scene is excluded.
    const Entity* own = editor.editorEntity.Get<Entity>();
    return own && own->scene == entity->scene;
}

void UMRManager::Push(UMRAction* action, EntityID id)
{
    // Must come before push_back: on a change of level it destroys everything on both stacks,
    // which would include the new action.
    FollowLevel(action);
    undoStack.push_back(action);
    TrackAction(id, action);
    ClearActions(redoStack);
}

void UMRManager::DestroyTop()
{
    if (undoStack.empty())
        return;
    UMRAction* top = undoStack.back();
    undoStack.pop_back();
    Destroy(top);
}

// ---- records ----

void UMRManager::RecordEntityNameAction(Handle entity, const std::string& nameBefore, bool merge)
{
    if (Refuses(entity))
        return;
    const EntityID id = entity.Get<Entity>()->entityID;
    // A series of renames of one entity keeps the name from before the first.
    const UMREntityNameAction* series = nullptr;
    // The id is compared directly and through the remap, so a series continues even when the
    // entity was re-created since the top action was recorded.
    if (merge && !undoStack.empty() && undoStack.back()->GetType() == "EntityNameAction")
        if (const auto* top = dynamic_cast<const UMREntityNameAction*>(undoStack.back()))
            if (top->entityId == id || ResolveEntityID(top->entityId) == id)
                series = top;
    // Renaming A to B to C with merge set leaves one action storing A. It is built before
    // DestroyTop because storedName belongs to the action about to be destroyed.
    UMRAction* action = Create<UMREntityNameAction>(entity, series ? series->storedName : nameBefore);
    if (series)
        DestroyTop();
    Push(action, id);
}

void UMRManager::RecordNewEntityAction(Handle entity, int mode)
{
    if (Refuses(entity))
        return;
    Push(Create<NewUMREntityAction>(mode, entity), entity.Get<Entity>()->entityID);
}

void UMRManager::RecordMainScriptAction(const std::string& className, int mode, Handle entity)
{
    if (Refuses(entity))
        return;
    Push(Create<UMRMainScriptAction>(className, mode, entity), entity.Get<Entity>()->entityID);
}

void UMRManager::RecordTagAction(Handle entity, std::int32_t tag, int state)
{
    if (Refuses(entity))
        return;
    Push(Create<UMRTagAction>(entity, tag, state), entity.Get<Entity>()->entityID);
}

void UMRManager::RecordParentingAction(int type, Handle parent, Handle child, Handle otherParent)
{
    if (Refuses(parent) || Refuses(child))
        return;
    UMRAction* action = Create<UMRParentingAction>(type, parent, child, otherParent);
    Push(action, parent.Get<Entity>()->entityID);
    // Push tracks only the parent's id, so the child's is registered separately for the same
    // action.
    TrackAction(child.Get<Entity>()->entityID, action);
}

void UMRManager::RecordSoundAction(SoundComponent& component, int mode, const std::string& soundName,
                                   const std::string& valueName, float value)
{
    // A component without an owner has no entity to record against.
    if (!component.owner)
        return;
    const Handle entity = component.owner->GetHandle();
    if (Refuses(entity))
        return;
    Push(Create<UMRSoundAction>(component, mode, soundName, valueName, value, entity), component.owner->entityID);
}
