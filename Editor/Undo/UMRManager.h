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
    // Entity creation (mode 0) or deletion (mode 1), and re-parenting; the
    // actions themselves come with the full undo manager.
    void RecordNewEntityAction(Handle entity, int mode);
    void RecordParentingAction(int type, Handle parent, Handle child, Handle otherParent);

    bool recording = false;
    std::vector<ScriptAction> undoStack;
    std::vector<ScriptAction> redoStack;

private:
    UMRManager() = default;
};
