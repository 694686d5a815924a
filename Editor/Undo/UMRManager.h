#pragma once

#include <string>
#include <vector>

#include "Engine/Entity/Handle.h"

// The undo manager. Only the script records that the script component's
// inspector section makes are here so far.
class UMRManager
{
public:
    struct ScriptAction
    {
        std::string className;
        int mode = 0; // 0 added, 1 removed
        Handle entity;
    };

    static UMRManager& Instance();

    // Records the addition (mode 0) or removal (mode 1) of a script; nothing
    // while the editor does not record.
    void RecordMainScriptAction(std::string className, int mode, Handle entity);

    // Records a created (mode 0) or about-to-be-deleted (mode 1) entity.
    void RecordNewEntityAction(Handle entity, int mode);
    // Records an edit of one reflected variable of class T with its value
    // from before the change; merge asks to fold it into the top entry.
    template <class T, class V>
    void RecordDataAction(Handle entity, const std::string& name, const V& before, bool merge);

    // The undo and redo commands: apply the top action of one stack and move
    // it to the other. False when there was nothing to apply.
    bool Undo();
    bool Redo();

    bool recording = false;
    std::vector<ScriptAction> undoStack;
    std::vector<ScriptAction> redoStack;

private:
    UMRManager() = default;
};
