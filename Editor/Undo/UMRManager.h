#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Entity/Handle.h"

class UMRManager;
template <class T, class V>
class UMRDataAction;

// Base of every undo action. Actions live in MemoryPool blocks: whoever ends
// one runs its destructor in place and gives the block back.
class UMRAction
{
public:
    UMRAction();
    virtual ~UMRAction() = default;
    // Applies the stored change and turns the action around.
    virtual bool Execute() = 0;
    virtual std::string GetType() = 0;

    UMRManager* manager;
};

// The undo manager: the two stacks, the EntityID remap and the first-action map.
class UMRManager
{
public:
    using Stack = std::deque<UMRAction*>;

    static UMRManager& Instance();
    ~UMRManager();

    std::int32_t ResolveEntityID(std::int32_t id) const;
    std::int32_t LinkEntityID(std::int32_t oldId, std::int32_t newId);
    void RegisterAction(std::int32_t id, UMRAction* action);
    void TrackAction(std::int32_t id, UMRAction* action);
    void ReleaseAction(std::int32_t id, UMRAction* action);
    void ClearActions(Stack& stack);
    void Clear();
    // Destroys an action that is on no stack and gives its block back.
    void DestroyAction(UMRAction* action);

    // Whether a change of the entity is not recorded: its scene is the
    // editor-owned entity's, or edit mode is off.
    bool Refuses(const Handle& entity) const;

    bool Undo();
    bool Redo();

    // Records an edit of a reflected variable of T (a component or script
    // class) of value type V; `before` is the value before the change.
    template <class T, class V>
    void RecordDataAction(Handle entity, const std::string& name, const V& before, bool merge);
    template <class T, class V>
    UMRDataAction<T, V>* NewDataAction(Handle entity, const std::string& name, const V& value);

    // Records the addition (mode 0) or removal (mode 1) of a script.
    void RecordMainScriptAction(std::string className, int mode, Handle entity);

    Stack undoStack;
    Stack redoStack;
    std::unordered_map<std::int32_t, std::int32_t> remap;
    std::unordered_map<std::int32_t, UMRAction*> firstAction;

private:
    UMRManager() = default;
};
