#pragma once
// The game window and its OpenGL 3.3 context.
#include <cstdint>
#include <string>

#include "Engine/Platform/Win32Types.h"

struct SDL_Window;

namespace Platform
{

// Desktop size (SM_CXSCREEN / SM_CYSCREEN); 0 for anything else or when
// video is not running.
int GetSystemMetrics(int index);

class Window
{
public:
    // Creates a window whose client area is width x height at (x, y) (use
    // CENTRED to centre it on the screen), with the given style bits:
    // WS_CAPTION gives a border and title, WS_THICKFRAME/WS_MAXIMIZEBOX make
    // it resizable, WS_POPUP a borderless one, WS_VISIBLE shows it at once.
    // fullscreen switches to the desktop resolution. The window is set up for
    // an OpenGL context of 32-bit colour, 24-bit depth, 8-bit stencil.
    // Returns null (and prints SDL's reason to standard output) on failure.
    static constexpr int CENTRED = -0x7FFFFFFF;
    static Window* Create(const char* caption, int x, int y, int width, int height, DWORD style,
                          bool fullscreen = false);
    // Destroys the window (and its context). Null is ignored.
    static void Destroy(Window* window);
    static Window* FromSDL(std::uint32_t sdlWindowId);
    // The first window created that still exists.
    static Window* Main();

    // OpenGL 3.3 core context, made current, then GLEW (experimental on).
    // Returns false and prints why on failure; GL must not be used then.
    bool CreateGLContext();
    // Releases the context from the thread (true on success) and deletes it.
    bool ReleaseGLContext();
    void DeleteGLContext();
    bool HasGLContext() const { return context_ != nullptr; }
    // Requests a swap interval; true when the driver accepted it.
    bool SetSwapInterval(int interval);
    // Presents the frame. When the display ignores the swap interval, frames
    // are paced to 60 Hz here.
    void SwapBuffers();
    bool IsPacing() const { return pacing_; }
    // Frames presented so far.
    std::uint64_t SwapCount() const { return swaps_; }

    void SetWindowProc(WNDPROC proc) { proc_ = proc; }
    WNDPROC GetWindowProc() const { return proc_; }

    // Style bits (SetWindowLong with GWL_STYLE): applies border, resizing and
    // visibility without moving or resizing the window.
    void SetStyle(DWORD style);
    DWORD GetStyle() const { return style_; }

    // Full screen at the desktop resolution (no display-mode switch) or back.
    bool SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;

    void Show(int command); // SW_SHOW, SW_HIDE, SW_MINIMIZE, SW_RESTORE, ...
    void Minimise();
    void Raise(); // to the front and take the input focus
    bool HasFocus() const;
    bool IsMinimised() const;

    void SetClientSize(int width, int height);
    void GetClientSize(int* width, int* height) const;
    // Size of the drawable in pixels (equals the client size without scaling).
    void GetDrawableSize(int* width, int* height) const;
    void SetPosition(int x, int y);
    void GetPosition(int* x, int* y) const;
    // Centres the window's client area on the screen.
    void Centre();
    void SetCaption(const char* caption);

    // Cursor position in client coordinates.
    void GetCursorPos(int* x, int* y) const;
    void SetCursorPos(int x, int y);
    // Client <-> screen coordinates.
    void ScreenToClient(int* x, int* y) const;
    void ClientToScreen(int* x, int* y) const;

    SDL_Window* GetSDLWindow() const { return window_; }
    void* GetGLContext() const { return context_; }
    std::uint32_t GetId() const { return id_; }
    // vendor "-" renderer, once the context exists
    const std::string& GetRendererDescription() const { return renderer_; }

private:
    Window() = default;
    ~Window();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::uint32_t id_ = 0;
    DWORD style_ = 0;
    WNDPROC proc_ = nullptr;
    std::string renderer_;
    int swapInterval_ = 0;
    bool pacing_ = false;
    int fastFrames_ = 0;
    std::int64_t lastSwap_ = 0;
    std::uint64_t swaps_ = 0;
};

// Cursor visibility (a show count, as Windows keeps it: shown while >= 0).
// Returns the new count.
int ShowCursor(bool show);
// Cursor in screen coordinates.
void GetCursorPos(int* x, int* y);
void SetCursorPos(int x, int y);

// Where GetCursorPos and SetCursorPos go: the system cursor unless replaced
// (tests move a cursor of their own by hand). Null members restore the system's.
struct CursorFunctions
{
    void (*get)(int* x, int* y) = nullptr;
    void (*set)(int x, int y) = nullptr;
};
void SetCursorFunctions(const CursorFunctions& functions);

} // namespace Platform
