#pragma once

#include "Engine/Entity/Handle.h"

class Level;

// The editor shell. Only what the engine core reads is here: the edit mode
// and the level being edited.
class Editor
{
public:
    static constexpr unsigned EditModeBit = 2;

    static Editor& Instance();

    bool IsEditMode() const { return (mode & EditModeBit) != 0; }

    unsigned mode = EditModeBit;  // edit mode is on from the start
    Level* editedLevel = nullptr; // set by the editor's per-frame driver
    // An entity of the editor's own: changes in its scene are never recorded
    // for undo. While it does not resolve, no scene is the editor's.
    Handle editorEntity;

private:
    Editor() = default;
};
