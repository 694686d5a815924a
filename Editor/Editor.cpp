/*
 * Holds the editor's windows and shared state and carries out selecting, duplicating and deleting
 * entities. Window classes register create and destroy functions by slot during static
 * initialisation; the first Instance call then builds a window for each registered slot. Callbacks
 * installed at start-up let the engine and the undo manager read the edit mode and the edited
 * level at the moment they ask. Duplicate and delete pass through the undo manager, in an order
 * that has the affected entity alive while it is recorded.
 */
#include "Editor/Editor.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "Editor/EditorWidgets.h"
#include "Editor/Undo/UMRManager.h"
#include "Engine/Core/Application.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "Engine/Platform/Window.h"

namespace
{
// While edit mode is on, edits and picking work on the edited level.
const bool levelInUseProvided = [] {
    SetLevelInUseProvider([]() -> Level* {
        const Editor& editor = Editor::Instance();
        return editor.IsEditMode() ? editor.editedLevel : nullptr;
    });
    return true;
}();

// The undo manager reads the mode, the edited level and the editor's own
// entity through this view; the first record builds the Editor.
const bool undoViewProvided = [] {
    UMRManager::editorView = []() -> UMRManager::EditorView {
        const Editor& editor = Editor::Instance();
        return {editor.IsEditMode(), editor.editedLevel, editor.editorEntity};
    };
    return true;
}();

constexpr float CameraDistance = 500.0f;
} // namespace

EWindow::EWindow(std::string title, bool open)
    : widgets(&EditorWidgets::Instance()), title(std::move(title)), open(open)
{}

const std::array<Editor::WindowInfo, Editor::WindowCount>& Editor::WindowTable()
{
    static const std::array<WindowInfo, WindowCount> table = {{
        {"Style Editor", false},
        {"Performance Visualizer", true},
        {"Inspector", true},
        {"Level Hierarchy", true},
        {"Archetype Editor", false},
        {"Tag Manager", false},
        {"Key Bindings", false},
        {"Console", true},
        {"Settings", false},
    }};
    return table;
}

std::array<Editor::WindowType, Editor::WindowCount>& Editor::WindowTypes()
{
    // A local static, so it exists whichever source file's registration runs first; slots start
    // with null functions.
    static std::array<WindowType, WindowCount> types{};
    return types;
}

void Editor::RegisterWindowType(int slot, WindowType type)
{
    if (slot >= 0 && slot < WindowCount)
        WindowTypes()[size_t(slot)] = type;
}

Editor& Editor::Instance()
{
    static Editor instance;
    return instance;
}

// While this runs, the static in Instance is not finished: a window constructor must not call
// Editor::Instance(), nor use its owner, which is set after create returns.
Editor::Editor()
{
    UMRManager::Instance();
    widgets = &EditorWidgets::Instance();
    editorEntity = Handle{};
    selection = Handle{};
    application = &Application::Instance();
    const auto& table = WindowTable();
    for (int i = 0; i < WindowCount; ++i)
    {
        const WindowType& type = WindowTypes()[size_t(i)];
        if (!type.create)
            continue;
        EWindow* window = type.create(table[size_t(i)].title, table[size_t(i)].open);
        window->owner = this;
        windows[size_t(i)] = window;
        // Kept so that the window is destroyed by the type that built it, even if the slot is
        // registered again later.
        builtWith[size_t(i)] = type;
    }
    mode = EditModeBit;
    widgets->ResetIds(this);
}

Editor::~Editor()
{
    for (int i = WindowCount - 1; i >= 0; --i)
        if (windows[size_t(i)])
            builtWith[size_t(i)].destroy(windows[size_t(i)]);
}

EWindow* Editor::Window(int slot) const
{
    return slot >= 0 && slot < WindowCount ? windows[size_t(slot)] : nullptr;
}

void Editor::Select(Handle entity)
{
    Entity* e = entity.Get<Entity>();
    if (!e)
        return;
    // Set before the transform and camera are looked up, so an entity without a transform is
    // selected too and just leaves the camera alone.
    selection = entity;
    Transform* transform = e->GetComponent<Transform>();
    if (!transform)
        return;
    CameraBase* camera = CameraManager::Instance().GetCamera("Editor");
    if (!camera)
        return;
    // The orbit pivot lies this distance ahead of the camera, so it falls on the entity. With back
    // (0, 0, 1) and an entity at (10, 0, 0) the camera goes to (10, 0, 500).
    camera->distance = CameraDistance;
    // The view's third row is the camera's back vector: stepping back along it
    // leaves the entity straight ahead.
    const Mat4& view = camera->view;
    const Vec3 back(view(2, 0), view(2, 1), view(2, 2));
    camera->position = transform->trans_ + back * CameraDistance;
}

void Editor::DuplicateSelected()
{
    if (!selection.Get<Entity>())
        return;
    const Handle copy = Factory::Instance().DuplicateEntity(selection);
    if (!copy.Get<Entity>())
        return;
    // 0 records a creation; DeleteEntity passes 1 for a deletion.
    UMRManager::Instance().RecordNewEntityAction(copy, 0);
    selection = copy;
}

void Editor::DeleteEntity(Handle entity)
{
    Entity* e = entity.Get<Entity>();
    if (!e)
        return;
    // Recorded first, while the entity still exists and hangs under its parent.
    UMRManager::Instance().RecordNewEntityAction(entity, 1);
    if (HierarchyComponent* own = e->GetComponent<HierarchyComponent>())
        if (Entity* parent = own->GetParent())
        {
            if (HierarchyComponent* up = parent->GetComponent<HierarchyComponent>())
                up->RemoveChild(entity);
            // Removing the child may already have dropped the parent's
            // component; look again rather than keep the old pointer.
            if (HierarchyComponent* up = parent->GetComponent<HierarchyComponent>())
                if (up->children.empty() && !up->GetParent())
                    parent->RemoveComponent<HierarchyComponent>();
        }
    if (Scene* scene = e->scene)
        scene->DestroyEntity(entity);
    selection = Handle{};
}

void Editor::ResizeTopBar()
{
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (!context || !ImGui::FindWindowByName("TopBar"))
        return;
    const ImGuiStyle& style = ImGui::GetStyle();
    // Without a game window (headless tools) ImGui's display is the client area.
    float width = ImGui::GetIO().DisplaySize.x;
    if (Platform::Window* window = GameWindow::Instance().hwnd)
    {
        int w = 0, h = 0;
        window->GetClientSize(&w, &h);
        width = float(w);
    }
    // The height of 40 must match TopBarHeight in the driver, which lays the other windows out
    // below the bar.
    ImGui::SetWindowSize("TopBar", ImVec2(width, 40.0f), 0);
    // Twice the frame padding plus the font size is the menu bar's height: a padding of 3 and a
    // font of 13 put the bar at y = 19.
    ImGui::SetWindowPos("TopBar", ImVec2(0.0f, 2.0f * style.FramePadding.y + ImGui::GetFontSize()), 0);
}
