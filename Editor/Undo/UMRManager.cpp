#include "Editor/Undo/UMRManager.h"

#include "Engine/Entity/ScriptComponent.h"

namespace
{
// A script closed in the inspector is recorded as a removal.
const bool scriptRecordingInstalled = [] {
    ScriptComponent::onScriptClosed = [](const std::string& className, Handle entity) {
        UMRManager::Instance().RecordMainScriptAction(className, 1, entity);
    };
    return true;
}();
} // namespace

UMRManager& UMRManager::Instance()
{
    static UMRManager instance;
    return instance;
}

void UMRManager::RecordMainScriptAction(std::string className, int mode, Handle entity)
{
    if (!recording)
        return;
    undoStack.push_back(ScriptAction{std::move(className), mode, entity});
    redoStack.clear();
}

void UMRManager::RecordNewEntityAction(Handle, int)
{
    // Nothing to record into until the entity actions exist.
}

void UMRManager::RecordParentingAction(int, Handle, Handle, Handle)
{
    // Nothing to record into until the parenting action exists.
}
