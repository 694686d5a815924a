#pragma once

#include <array>
#include <string>

#include "Engine/Entity/Handle.h"

class Application;
class Editor;
class EditorWidgets;
class Level;

// Base of the editor windows. The driver opens the ImGui window (Begin with
// the title and the open flag), calls Draw, and closes it; DrawPopups runs
// once per frame for every window, shown or not.
class EWindow
{
public:
    EWindow(std::string title, bool open);

    // The window's body, drawn into the ImGui window the driver has begun.
    virtual void Draw() = 0;
    // Popups opened and drawn by the window; works inside or outside its
    // Begin/End pair.
    virtual void DrawPopups() {}

    Editor* owner = nullptr;
    EditorWidgets* widgets = nullptr;
    std::string title;
    bool open = false;

protected:
    // Windows belong to the Editor, which destroys each through its own type.
    ~EWindow() = default;
};

// The scene editor's shell: the windows and the state every window, undo
// action and a few engine operations share. Main thread only.
class Editor
{
public:
    static constexpr unsigned EditModeBit = 2;

    // The windows in construction order; a window class names its slot when
    // it registers (EditorWindowType below).
    enum WindowSlot
    {
        StyleEditorSlot,
        PerformanceVisualizerSlot,
        InspectorSlot,
        LevelHierarchySlot,
        ArchetypeEditorSlot,
        TagManagerSlot,
        KeyBindingsSlot,
        ConsoleSlot,
        SettingsSlot,
        WindowCount
    };
    // Title (also the ImGui window name) and the open flag each window starts with.
    struct WindowInfo
    {
        const char* title;
        bool open;
    };
    static const std::array<WindowInfo, WindowCount>& WindowTable();

    static Editor& Instance();
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    bool IsEditMode() const { return (mode & EditModeBit) != 0; }

    // Selects an entity and puts the "Editor" camera 500 units in front of
    // it. A handle that yields no entity keeps the selection.
    void Select(Handle entity);
    // Duplicates the selection (children included), records the copy as
    // created and selects it.
    void DuplicateSelected();
    // Records the entity as deleted, detaches it from its parent (the parent
    // drops its hierarchy when left alone at the top), destroys it and clears
    // the selection.
    void DeleteEntity(Handle entity);
    // Places the "TopBar" window below the main menu bar, window-wide.
    void ResizeTopBar();

    // The window in a slot; null while no window class has registered for it.
    EWindow* Window(int slot) const;
    template <class W>
    W* Window(int slot) const
    {
        return dynamic_cast<W*>(Window(slot));
    }

    EditorWidgets* widgets = nullptr;
    Level* editedLevel = nullptr; // set by the driver; used while edit mode is on
    Handle editorEntity;     // its scene is never recorded for undo
    int gizmoOperation = 0;       // 0 translate, 1 rotate, 2 scale
    bool gizmoSnapping = false;
    float snapStep = 0.0f;
    Application* application = nullptr;
    Handle selection;
    unsigned mode = EditModeBit; // edit mode is on from the start

    // How a window class is built and destroyed (see EditorWindowType).
    struct WindowType
    {
        EWindow* (*create)(const char* title, bool open) = nullptr;
        void (*destroy)(EWindow* window) = nullptr;
    };
    // Registers the class of a slot; the Editor builds it at construction.
    // A second registration for a slot replaces the first.
    static void RegisterWindowType(int slot, WindowType type);

private:
    Editor();
    static std::array<WindowType, WindowCount>& WindowTypes();

    std::array<EWindow*, WindowCount> windows{};
    std::array<WindowType, WindowCount> builtWith{};
};

// A window class registers its slot with one static object in its source:
//     const EditorWindowType<Inspector> inspectorType(Editor::InspectorSlot);
// W is built as W(title, open) and must derive from EWindow.
template <class W>
struct EditorWindowType
{
    explicit EditorWindowType(int slot)
    {
        Editor::RegisterWindowType(
            slot, {[](const char* title, bool open) -> EWindow* { return new W(title, open); },
                   [](EWindow* window) {
                       // Ended as the class it was built as (EWindow has no
                       // virtual destructor), then its storage freed.
                       W* typed = static_cast<W*>(window);
                       typed->~W();
                       ::operator delete(typed);
                   }});
    }
};
