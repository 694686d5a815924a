#include "Editor/Undo/UMRManager.h"

#include "Editor/Editor.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Entity/Entity.h"

UMRAction::UMRAction() : manager(&UMRManager::Instance())
{}

UMRManager& UMRManager::Instance()
{
    static UMRManager instance;
    return instance;
}

UMRManager::~UMRManager()
{
    Clear();
}

std::int32_t UMRManager::ResolveEntityID(std::int32_t id) const
{
    for (auto it = remap.find(id); it != remap.end(); it = remap.find(id))
        id = it->second;
    return id;
}

std::int32_t UMRManager::LinkEntityID(std::int32_t oldId, std::int32_t newId)
{
    return remap.emplace(oldId, newId).first->second;
}

void UMRManager::RegisterAction(std::int32_t id, UMRAction* action)
{
    firstAction.emplace(id, action);
}

void UMRManager::TrackAction(std::int32_t id, UMRAction* action)
{
    firstAction.emplace(id, action);
}

void UMRManager::ReleaseAction(std::int32_t id, UMRAction* action)
{
    auto it = firstAction.find(id);
    if (it == firstAction.end() || it->second != action)
        return;
    firstAction.erase(it);
    remap.erase(id);
}

void UMRManager::DestroyAction(UMRAction* action)
{
    // A destroyed action must never match an action built later in its block.
    for (auto it = firstAction.begin(); it != firstAction.end();)
        it = it->second == action ? firstAction.erase(it) : std::next(it);
    action->~UMRAction();
    MemoryPool::Instance().Free(action, 8);
}

void UMRManager::ClearActions(Stack& stack)
{
    while (!stack.empty())
    {
        UMRAction* action = stack.back();
        stack.pop_back();
        DestroyAction(action);
    }
}

void UMRManager::Clear()
{
    ClearActions(undoStack);
    ClearActions(redoStack);
    remap.clear();
    firstAction.clear();
}

bool UMRManager::Refuses(const Handle& entity) const
{
    const Entity* e = entity.Get<Entity>();
    const Editor& editor = Editor::Instance();
    if (const Entity* own = editor.editorOwnedEntity.Get<Entity>(); own && e && own->scene == e->scene)
        return true;
    return !editor.IsEditMode();
}

bool UMRManager::Undo()
{
    if (undoStack.empty())
        return false;
    UMRAction* action = undoStack.back();
    if (!action->Execute())
        return false;
    undoStack.pop_back();
    redoStack.push_back(action);
    return true;
}

bool UMRManager::Redo()
{
    if (redoStack.empty())
        return false;
    UMRAction* action = redoStack.back();
    if (!action->Execute())
        return false;
    redoStack.pop_back();
    undoStack.push_back(action);
    return true;
}

void UMRManager::RecordMainScriptAction(std::string, int, Handle)
{}
