#pragma once

#include <string>

#include "Engine/Entity/Handle.h"

class Editor;
class EditorWidgets;
class Level;

// Base of the editor windows; the driver draws each inside its ImGui window.
class EWindow
{
public:
    EWindow(const std::string& windowTitle, bool isOpen);

    virtual void Draw() = 0;
    virtual void DrawPopups() {}

    Editor* owner = nullptr;
    EditorWidgets* widgets;
    std::string title;
    bool open;

protected:
    ~EWindow() = default;
};

// The editor shell. Only what the engine core reads is here: the edit mode
// and the level being edited.
class Editor
{
public:
    static constexpr unsigned EditModeBit = 2;

    static Editor& Instance();

    bool IsEditMode() const { return (mode & EditModeBit) != 0; }

    void Select(Handle entity);
    void DeleteEntity(Handle entity);

    unsigned mode = EditModeBit;  // edit mode is on from the start
    Level* editedLevel = nullptr; // set by the editor's per-frame driver
    Handle selection;
    // An entity of the editor's own: changes in its scene are never recorded
    // for undo. While it does not resolve, no scene is the editor's.
    Handle editorEntity;

private:
    Editor() = default;
};
