/*
 * Connects the editor to the running game: it filters the input events, opens and closes edit mode
 * and draws the whole interface over each frame. Install plugs these entry points into the
 * platform and the application. Events may toggle the editor or ask for an undo; Overlay then
 * starts an ImGui frame, in which DrawFrame carries out the requests and draws the bars, windows
 * and popups. Opening takes over the active camera and the mouse cursor, closing gives both back,
 * while the ImGui context lives on until Shutdown.
 */
#include "Editor/EditorDriver.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "Editor/Console.h"
#include "Editor/Editor.h"
#include "Editor/EditorWidgets.h"
#include "Editor/Gizmo.h"
#include "Editor/StyleFile.h"
#include "Editor/Undo/UMRManager.h"
#include "Engine/Core/Application.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "Engine/Platform/Messages.h"
#include "Engine/Platform/Window.h"

namespace
{
constexpr float TopBarHeight = 40.0f;

// Where each window first opens, as fractions of the display below the bars:
// the hierarchy on the left, the inspector on the right, the console and the
// performance plot along the bottom, the rest in the middle.
struct Placement
{
    float x, y, w, h;
};
// The rows must follow the order of Editor::WindowSlot; a new slot without a row would get zeros.
// On a 1600 x 900 display with 59 pixels of bars the inspector opens at (1200, 59), 400 wide and
// 588.7 high.
constexpr std::array<Placement, Editor::WindowCount> Placements = {{
    {0.30f, 0.10f, 0.40f, 0.60f}, // Style Editor
    {0.50f, 0.70f, 0.50f, 0.30f}, // Performance Visualizer
    {0.75f, 0.00f, 0.25f, 0.70f}, // Inspector
    {0.00f, 0.00f, 0.22f, 0.70f}, // Level Hierarchy
    {0.30f, 0.10f, 0.40f, 0.60f}, // Archetype Editor
    {0.30f, 0.10f, 0.40f, 0.60f}, // Tag Manager
    {0.30f, 0.10f, 0.40f, 0.60f}, // Key Bindings
    {0.00f, 0.70f, 0.50f, 0.30f}, // Console
    {0.30f, 0.10f, 0.40f, 0.60f}, // Settings
}};

bool IsKeyEvent(std::uint32_t type)
{
    return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT || type == SDL_TEXTEDITING;
}
} // namespace

EditorDriver& EditorDriver::Instance()
{
    static EditorDriver instance;
    return instance;
}

void EditorDriver::Install()
{
    // A true result from HandleEvent keeps the event from the game.
    Platform::SetEventFilter([](const SDL_Event& event) { return Instance().HandleEvent(event); });
    Application::hooks.drawOverlay = [] { Instance().Overlay(); };
    Application::hooks.currentLevelChanged = [](Level* level) { Instance().CurrentLevelChanged(level); };
    Application::hooks.shutdown = [] { Instance().Shutdown(); };
    Application::hooks.holdsKeyboardAndMouse = [] { return Instance().IsOpen(); };
}

void EditorDriver::Open()
{
    if (open)
        return;
    // With a graphics context ready, a failed ImGui start keeps the editor closed; without one, as
    // in headless runs, edit mode still turns on.
    if (GameWindow::Instance().contextReady && !StartImGui())
        return;
    Editor& editor = Editor::Instance();
    open = true;
    FollowCurrentLevel();
    editor.mode |= Editor::EditModeBit;
    TakeCamera();
    if (context && !cursorShown)
    {
        Platform::ShowCursor(true);
        cursorShown = true;
    }
}

void EditorDriver::Close()
{
    if (!open)
        return;
    open = false;
    Editor::Instance().mode &= ~Editor::EditModeBit;
    if (Console* console = Editor::Instance().Window<Console>(Editor::ConsoleSlot))
        console->OnPlay();
    // Requests not yet carried out are dropped, or they would run at the next opening.
    undoRequested = redoRequested = false;
    GiveCameraBack();
    // The flag pairs each show with one hide, so closing an editor that never showed the cursor
    // does not hide it.
    if (cursorShown)
    {
        Platform::ShowCursor(false);
        cursorShown = false;
    }
}

void EditorDriver::Toggle()
{
    if (open)
        Close();
    else
        Open();
}

bool EditorDriver::StartImGui()
{
    if (context)
        return true;
    Platform::Window* window = GameWindow::Instance().hwnd;
    if (!window || !window->HasGLContext())
        return false;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    // No layout file: the editor never writes beside the game's data.
    ImGui::GetIO().IniFilename = nullptr;
    if (!ImGui_ImplSDL2_InitForOpenGL(window->GetSDLWindow(), window->GetGLContext()) ||
        !ImGui_ImplOpenGL3_Init("#version 330"))
    {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(context);
        context = nullptr;
        // Puts back whatever context was current, so a failed start leaves a caller's own ImGui in
        // place.
        ImGui::SetCurrentContext(previous);
        return false;
    }
    // The style the Style Editor saved last; without a file, or with one
    // that does not read, the default style stays.
    LoadEditorStyle(ImGui::GetStyle(), EditorStylePath);
    return true;
}

void EditorDriver::Shutdown()
{
    Close();
    // The levels are destroyed next.
    Editor::Instance().editedLevel = nullptr;
    if (!context)
        return;
    // The backends' shutdown works on the current context, so that is set first and destroyed
    // last.
    ImGui::SetCurrentContext(context);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context);
    context = nullptr;
}

void EditorDriver::TakeCamera()
{
    CameraManager& cameras = CameraManager::Instance();
    CameraBase* editorCamera = cameras.GetCamera("Editor");
    CameraBase* active = cameras.GetActiveCamera();
    // DrawFrame calls this each frame, so it must do nothing while the editor's camera is active;
    // otherwise gameCamera would be overwritten with "Editor".
    if (!editorCamera || active == editorCamera)
        return;
    gameCamera = cameras.GetActiveName();
    // The first time, the editor looks from where the game looked. Cameras
    // read yaw and pitch differently: the eye and the direction come from
    // the game camera's view matrix, whose rows are right, up and back.
    if (active && !editorCamera->input)
    {
        const Mat4& v = active->view;
        const Vec3 right(v(0, 0), v(0, 1), v(0, 2)), up(v(1, 0), v(1, 1), v(1, 2)), back(v(2, 0), v(2, 1), v(2, 2));
        // The fourth column is minus the eye expressed in the camera's axes, so summing the axes
        // by it and negating gives the eye: unrotated at (10, 20, 30), the column is (-10, -20,
        // -30).
        editorCamera->position = (right * v(0, 3) + up * v(1, 3) + back * v(2, 3)) * -1.0f;
        const Vec3 front = back * -1.0f;
        if (front.Length() > 0.0f)
        {
            const Vec3 f = front * (1.0f / front.Length());
            // The inverse of the angles in EditorCamera::UpdateView: looking along (1, 0, 0) gives
            // pitch 0 and yaw 90, looking down gives a positive pitch. The clamp keeps asin
            // defined when rounding pushes f.y past 1.
            editorCamera->pitch = -std::asin(std::clamp(f.y, -1.0f, 1.0f)) * Math::RadToDeg;
            editorCamera->yaw = std::atan2(f.x, -f.z) * Math::RadToDeg;
        }
    }
    // Comes after the pose is copied, since a null input is the mark of the first time.
    if (!editorCamera->input)
        editorCamera->Init();
    cameras.SetActiveCamera("Editor");
}

void EditorDriver::GiveCameraBack()
{
    CameraManager& cameras = CameraManager::Instance();
    // If the game switched cameras in the meantime, its choice stands.
    if (!gameCamera.empty() && cameras.GetActiveCamera() == cameras.GetCamera("Editor"))
        cameras.SetActiveCamera(gameCamera);
    gameCamera.clear();
}

void EditorDriver::FollowCurrentLevel()
{
    Editor::Instance().editedLevel = Application::Instance().m_currentLevel;
}

void EditorDriver::CurrentLevelChanged(Level* level)
{
    // The old level is gone: the editor must not keep it, open or closed.
    Editor& editor = Editor::Instance();
    editor.editedLevel = level;
    editor.selection = {};
}

bool EditorDriver::HandleEvent(const SDL_Event& event)
{
    const std::uint32_t type = event.type;
    if ((type == SDL_KEYDOWN || type == SDL_KEYUP) && event.key.keysym.scancode == ToggleScancode)
    {
        // Repeats are ignored so that holding the key toggles once; the release is swallowed too,
        // so the game sees neither.
        if (type == SDL_KEYDOWN && !event.key.repeat)
            Toggle();
        return true;
    }
    bool keep = false;
    if (open && context)
        ImGui::SetCurrentContext(context);
    if (open && ImGui::GetCurrentContext())
    {
        if (context)
            ImGui_ImplSDL2_ProcessEvent(&event);
        const ImGuiIO& io = ImGui::GetIO();
        // A text field in use keeps Ctrl+Z and Ctrl+Y for itself. Otherwise the keys just set a
        // request, which DrawFrame carries out before it draws.
        if (type == SDL_KEYDOWN && (event.key.keysym.mod & KMOD_CTRL) && !io.WantTextInput &&
            (event.key.keysym.scancode == SDL_SCANCODE_Z || event.key.keysym.scancode == SDL_SCANCODE_Y))
        {
            (event.key.keysym.scancode == SDL_SCANCODE_Z ? undoRequested : redoRequested) = true;
            keep = true;
        }
        else if (IsKeyEvent(type) && type != SDL_KEYUP)
            // Escape closes the editor's menus and fields; the game would pause.
            keep = io.WantCaptureKeyboard || (type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_ESCAPE);
        else if (type == SDL_MOUSEMOTION || type == SDL_MOUSEWHEEL || type == SDL_MOUSEBUTTONDOWN)
            keep = io.WantCaptureMouse;
    }
    // Releases follow their presses: a release whose press the game never saw
    // would read as a press of its own; one whose press it saw must reach it.
    if (type == SDL_KEYDOWN || type == SDL_KEYUP)
    {
        // This runs with the editor closed as well. W pressed in the game and released after the
        // editor opened reaches the game, because gameSawKey is set; W pressed in a text field and
        // released after closing does not.
        const auto code = std::size_t(event.key.keysym.scancode);
        if (code < gameSawKey.size())
        {
            if (type == SDL_KEYDOWN)
            {
                if (!keep)
                    gameSawKey[code] = true;
            }
            else
            {
                // Replaces any decision made above: the release goes where its press went.
                keep = !gameSawKey[code];
                gameSawKey[code] = false;
            }
        }
    }
    else if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP)
    {
        // The mask keeps the shift below 32, where it is defined: left button 1 uses the value 2,
        // right button 3 uses 8.
        const std::uint32_t bit = 1u << (event.button.button & 31);
        if (type == SDL_MOUSEBUTTONDOWN)
        {
            if (!keep)
                gameSawButtons |= bit;
        }
        else
        {
            keep = (gameSawButtons & bit) == 0;
            gameSawButtons &= ~bit;
        }
    }
    else if (type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
    {
        // The game forgets its keys on focus loss; so do we.
        gameSawKey.fill(false);
        gameSawButtons = 0;
    }
    return keep;
}

void EditorDriver::Overlay()
{
    if (!open || !context)
        return;
    ImGui::SetCurrentContext(context);
    // The backends go first, as ImGui::NewFrame reads the display size and time they set.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Closing from the menu leaves the context in place, so the frame begun here can still be
    // finished and rendered.
    DrawFrame();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void EditorDriver::DrawFrame()
{
    Editor& editor = Editor::Instance();
    FollowCurrentLevel();
    TakeCamera(); // the game may have switched cameras meanwhile
    editor.widgets->BeginFrame();
    Gizmo::BeginFrame();
    UMRManager& undo = UMRManager::Instance();
    // Carried out before the windows draw, so they show the result in this frame. A request from
    // the menu below is set after the flags are cleared and waits for the next frame.
    if (undoRequested)
        undo.Undo();
    if (redoRequested)
        undo.Redo();
    undoRequested = redoRequested = false;

    DrawMainMenuBar();
    DrawTopBar();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float top = ImGui::GetFrameHeight() + TopBarHeight;
    const float below = display.y - top;
    const auto& table = Editor::WindowTable();
    for (int slot = 0; slot < Editor::WindowCount; ++slot)
    {
        EWindow* window = editor.Window(slot);
        if (!window || !window->open)
            continue;
        const Placement& p = Placements[size_t(slot)];
        // ImGui keeps no layout file, so these take effect the first time a window shows in a run,
        // and the user's own placing holds afterwards.
        ImGui::SetNextWindowPos(ImVec2(p.x * display.x, top + p.y * below), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(p.w * display.x, p.h * below), ImGuiCond_FirstUseEver);
        if (ImGui::Begin(table[size_t(slot)].title, &window->open))
            window->Draw();
        // Begin returns false for a collapsed window, yet End must be called either way.
        ImGui::End();
    }
    for (int slot = 0; slot < Editor::WindowCount; ++slot)
        if (EWindow* window = editor.Window(slot))
            window->DrawPopups();
}

void EditorDriver::DrawMainMenuBar()
{
    if (!ImGui::BeginMainMenuBar())
        return;
    if (ImGui::BeginMenu("Editor"))
    {
        // The shortcut texts in these menus are labels; the keys themselves are handled in
        // HandleEvent.
        if (ImGui::MenuItem("Close editor", "F1"))
            Close();
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Edit"))
    {
        const UMRManager& undo = UMRManager::Instance();
        if (ImGui::MenuItem("Undo", "Ctrl+Z", false, !undo.undoStack.empty()))
            undoRequested = true;
        if (ImGui::MenuItem("Redo", "Ctrl+Y", false, !undo.redoStack.empty()))
            redoRequested = true;
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Windows"))
    {
        Editor& editor = Editor::Instance();
        for (int slot = 0; slot < Editor::WindowCount; ++slot)
            if (EWindow* window = editor.Window(slot))
                ImGui::MenuItem(window->title.c_str(), nullptr, &window->open);
        ImGui::EndMenu();
    }
    ImGui::EndMainMenuBar();
}

void EditorDriver::DrawTopBar()
{
    Editor& editor = Editor::Instance();
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                       ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse;
    if (ImGui::Begin("TopBar", nullptr, flags))
    {
        ImGui::RadioButton("Translate", &editor.gizmoOperation, 0);
        ImGui::SameLine();
        ImGui::RadioButton("Rotate", &editor.gizmoOperation, 1);
        ImGui::SameLine();
        ImGui::RadioButton("Scale", &editor.gizmoOperation, 2);
        ImGui::SameLine();
        ImGui::Checkbox("Snap", &editor.gizmoSnapping);
        ImGui::SameLine();
        ImGui::SetNextItemWidth(120.0f);
        // The value before the widget runs, which KeepFinite gets beside the new one.
        const float step = editor.snapStep;
        ImGui::DragFloat("Snap step", &editor.snapStep, 0.1f, 0.0f, 10000.0f, "%.2f");
        EditorWidgets::KeepFinite(&editor.snapStep, &step, 1);
    }
    ImGui::End();
    // Called after Begin, because ResizeTopBar looks the window up by name and returns if it does
    // not exist yet.
    editor.ResizeTopBar();
}
