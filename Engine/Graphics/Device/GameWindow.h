#pragma once
#include <string>

#include "Engine/Platform/Win32Types.h"

namespace Platform
{
class Window;
}

// The game's single window and its OpenGL 3.3 context. Drawing is laid out for
// 1600 x 900; the scale factors of the initial size are kept against that.
class GameWindow
{
public:
    static GameWindow& Instance();

    // Creates the window and the context, shows it and takes the focus.
    // False when no usable GL context could be made (the reason is printed);
    // the caller must stop start-up then, as no GL call may follow.
    bool Init(int width, int height, bool fullscreen);
    bool InitWindow();
    Platform::Window* ConstructWindow(int width, int height, bool fullscreen);
    // False when the context or GLEW could not start.
    bool InitGL();
    void ToggleFullscreen();
    static Platform::LRESULT WindowProc(Platform::HWND window, Platform::UINT message, Platform::WPARAM wParam,
                                        Platform::LPARAM lParam);
    static std::string LastErrorText();
    // Releases the context and the window (shutdown).
    void Release();

    // What the window hands on, installed by the application: the messages
    // it does not handle itself, focus changes and close requests. A missing
    // callback leaves its messages unanswered.
    struct Callbacks
    {
        Platform::LRESULT (*message)(Platform::HWND, Platform::UINT, Platform::WPARAM, Platform::LPARAM) = nullptr;
        void (*focus)(bool hasFocus) = nullptr;
        void (*close)() = nullptr;
    };
    Callbacks callbacks;

    // Whether focus loss minimises the window (off for tests under a bare X server).
    bool minimiseOnFocusLoss = true;

    const char* className = "New Application";
    Platform::Window* hwnd = nullptr;
    bool contextReady = false;
    std::string rendererDescription;
    int windowedWidth = 0, windowedHeight = 0;
    int screenWidth = 0, screenHeight = 0;
    int width = 0, height = 0; // the drawing size: 16:9 after every resize
    bool vsync = false;
    bool fullscreen = false;
    bool displayModeChanged = false;
    bool hasFocus = false;
    float scaleX = 0.0f, scaleY = 0.0f;

private:
    GameWindow() = default;
};
