#pragma once

#include <array>
#include <cstdint>
#include <string>

union SDL_Event;
struct ImGuiContext;
class Level;

// Runs the editor over the game. F1 opens and closes it; while it is open
// every frame draws the main menu bar, the top bar and the open windows over
// the game's picture, the edited level follows the current level, and the
// game reads no keyboard or mouse: input an editor widget takes (ImGui wants
// the keyboard or the mouse) and Escape never reach the input manager, and
// the application keeps the pad the game reads at rest (the rest still moves
// the "Editor" camera, which shows the level while the editor is open).
// Ctrl+Z and Ctrl+Y undo and redo. With the editor closed the game sees every
// event, as without the editor. Main thread only.
class EditorDriver
{
public:
    static constexpr int ToggleScancode = 58; // SDL_SCANCODE_F1

    static EditorDriver& Instance();

    // Hooks the driver into the application's frame and the event pump.
    static void Install();

    bool IsOpen() const { return open; }
    // Opening sets the edit mode and the edited level; with a game window it
    // also starts Dear ImGui on it (once). Without one (tools, headless
    // tests) the caller provides the ImGui context and the frames.
    void Open();
    void Close();
    void Toggle();

    // One SDL event before the game translates it: true keeps it from the
    // game. Releases of keys and buttons whose press the game saw always pass.
    bool HandleEvent(const SDL_Event& event);

    // The editor's part of a frame, into the current ImGui frame: the menu
    // bar, the top bar, the open windows and every window's popups. Requested
    // undo and redo run first.
    void DrawFrame();
    // After the game's picture is drawn: one whole ImGui frame on the window.
    void Overlay();
    // The current level was replaced (before its load hooks run).
    void CurrentLevelChanged(Level* level);
    // Ends Dear ImGui before the window and its context go.
    void Shutdown();

    bool undoRequested = false;
    bool redoRequested = false;

private:
    EditorDriver() = default;
    bool StartImGui();
    void DrawMainMenuBar();
    void DrawTopBar();
    void FollowCurrentLevel();
    // While open the "Editor" camera is the active one; the game's camera
    // (its latest choice) comes back on closing.
    void TakeCamera();
    void GiveCameraBack();

    bool open = false;
    bool cursorShown = false;
    std::string gameCamera;
    ImGuiContext* context = nullptr; // ours, on the game window
    std::array<bool, 512> gameSawKey{};
    std::uint32_t gameSawButtons = 0;
};
