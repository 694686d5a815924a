#include "Editor/Undo/UMRManager.h"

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
