#pragma once
// A Dear ImGui context with no window and no renderer: display size, a fixed
// frame step, a built font atlas, and input injected by hand. Tests set
// `draw` to what one frame draws and step frames explicitly, so nothing
// depends on the clock.
//
//     ImGuiHeadless ui;
//     ImVec2 field;
//     ui.draw = [&] { ui.Window("Test", [&] { ImGui::DragFloat("x", &x); field = ui.LastItemCentre(); }); };
//     ui.Step();                 // lay out once, to learn where the field is
//     ui.Drag(field, field + ImVec2(30, 0));
#include <functional>
#include <imgui.h>
#include <string>

class ImGuiHeadless
{
public:
    static constexpr float kWidth = 1280.0f;
    static constexpr float kHeight = 720.0f;
    static constexpr float kFrameStep = 1.0f / 60.0f;

    // Creates the context and makes it current; the previous one (if any)
    // is current again after destruction.
    explicit ImGuiHeadless(float width = kWidth, float height = kHeight);
    ~ImGuiHeadless();
    ImGuiHeadless(const ImGuiHeadless&) = delete;
    ImGuiHeadless& operator=(const ImGuiHeadless&) = delete;

    ImGuiContext* Context() const { return context; }

    // One frame: NewFrame, `draw`, Render. Mouse clicks and key presses
    // given since the last frame are seen in this one.
    void Step(int frames = 1);
    // NewFrame and Render around a frame of one's own (for code that must run
    // between them, e.g. a driver drawing its windows).
    void BeginFrame();
    void EndFrame();

    // A window at the top left filling the display, without saved settings.
    static void Window(const char* name, const std::function<void()>& body);
    // Where the item drawn last is (call inside `draw`).
    static ImVec2 LastItemCentre();
    static ImVec2 LastItemMin();

    // Input. Each takes effect in the next frame.
    void MoveMouse(ImVec2 position);
    void MouseButton(int button, bool down);
    // Press over a point, release, one frame each step. Presses made by
    // Click and Drag are spaced so that ImGui never sees a double click.
    void Click(ImVec2 position, int button = 0);
    void DoubleClick(ImVec2 position);
    // Press at `from`, move to `to` in `steps` frames, release.
    void Drag(ImVec2 from, ImVec2 to, int steps = 4);
    // Keys by ImGuiKey_ index (the context maps each to itself).
    void Key(ImGuiKey key, bool down);
    void PressKey(ImGuiKey key); // down for a frame, then up for a frame
    void Modifiers(bool ctrl, bool shift = false, bool alt = false);
    // Characters as typed text, then one frame.
    void Type(const std::string& text);

    std::function<void()> draw;

private:
    void PressApart();

    ImGuiContext* context = nullptr;
    long frame = 0;
    long lastPress = -1000;
    ImGuiContext* previous = nullptr;
};

inline ImVec2 operator+(ImVec2 a, ImVec2 b)
{
    return ImVec2(a.x + b.x, a.y + b.y);
}
