/*
 * Drives Dear ImGui without a window by writing input straight into its IO and stepping frames of
 * fixed length. The input setters only change state, which the next NewFrame picks up; the
 * compound gestures are built from those setters with a Step between changes, so that each change
 * gets a frame of its own. A frame counter keeps separate presses far enough apart, and it
 * advances in BeginFrame, so frames begun by hand count too.
 */
#include "tests/support/ImGuiHeadless.h"

ImGuiHeadless::ImGuiHeadless(float width, float height)
{
    // Remembered before the switch, since the destructor has to make it current again.
    previous = ImGui::GetCurrentContext();
    context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(width, height);
    io.DeltaTime = kFrameStep;
    // Tests never leave layout or log files behind.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Mapping each key to itself lets Key index KeysDown directly by ImGuiKey.
    for (int key = 0; key < ImGuiKey_COUNT; ++key)
        io.KeyMap[key] = key;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // NewFrame needs a built font atlas, and asking for the pixels builds it. They are not used
    // further, and the texture id is just a non-null placeholder.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
}

ImGuiHeadless::~ImGuiHeadless()
{
    // Destroying the current context does not leave it current, so the previous one is set
    // afterwards.
    ImGui::DestroyContext(context);
    ImGui::SetCurrentContext(previous);
}

void ImGuiHeadless::BeginFrame()
{
    ++frame;
    ImGui::SetCurrentContext(context);
    ImGui::GetIO().DeltaTime = kFrameStep;
    ImGui::NewFrame();
}

void ImGuiHeadless::EndFrame()
{
    ImGui::Render();
}

void ImGuiHeadless::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        BeginFrame();
        if (draw)
            draw();
        EndFrame();
    }
}

void ImGuiHeadless::Window(const char* name, const std::function<void()>& body)
{
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin(name, nullptr, ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove);
    body();
    ImGui::End();
}

ImVec2 ImGuiHeadless::LastItemCentre()
{
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    return ImVec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
}

ImVec2 ImGuiHeadless::LastItemMin()
{
    return ImGui::GetItemRectMin();
}

void ImGuiHeadless::MoveMouse(ImVec2 position)
{
    ImGui::SetCurrentContext(context);
    ImGui::GetIO().MousePos = position;
}

void ImGuiHeadless::MouseButton(int button, bool down)
{
    ImGui::SetCurrentContext(context);
    ImGui::GetIO().MouseDown[button] = down;
}

void ImGuiHeadless::PressApart()
{
    // The double-click time in frames, plus two for rounding and margin. With a gap of 20, a last
    // press in frame 100 and the counter at 105, 15 idle frames run, and each calls `draw`.
    const long gap = long(ImGui::GetIO().MouseDoubleClickTime / kFrameStep) + 2;
    if (frame - lastPress < gap)
        Step(int(gap - (frame - lastPress)));
    // The caller presses next, and that press is seen in the frame after this one.
    lastPress = frame + 1;
}

void ImGuiHeadless::Click(ImVec2 position, int button)
{
    // A frame with the mouse in place lets ImGui settle what is hovered before the button goes
    // down.
    MoveMouse(position);
    Step();
    PressApart();
    MouseButton(button, true);
    Step();
    MouseButton(button, false);
    Step();
}

void ImGuiHeadless::DoubleClick(ImVec2 position)
{
    MoveMouse(position);
    Step();
    PressApart();
    // The presses fall two frames apart, 1/30 s, well within ImGui's default double-click time of
    // 0.3 s.
    for (int i = 0; i < 2; ++i)
    {
        MouseButton(0, true);
        Step();
        MouseButton(0, false);
        Step();
    }
}

void ImGuiHeadless::Drag(ImVec2 from, ImVec2 to, int steps)
{
    MoveMouse(from);
    Step();
    PressApart();
    MouseButton(0, true);
    Step();
    // Starting at 1 makes the last move land on `to`: four steps from 0 to 40 visit 10, 20, 30 and
    // 40. With zero steps the mouse never leaves `from`.
    for (int i = 1; i <= steps; ++i)
    {
        const float t = float(i) / float(steps);
        MoveMouse(ImVec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
        Step();
    }
    MouseButton(0, false);
    Step();
}

void ImGuiHeadless::Key(ImGuiKey key, bool down)
{
    ImGui::SetCurrentContext(context);
    ImGui::GetIO().KeysDown[key] = down;
}

void ImGuiHeadless::PressKey(ImGuiKey key)
{
    Key(key, true);
    Step();
    Key(key, false);
    Step();
}

void ImGuiHeadless::Modifiers(bool ctrl, bool shift, bool alt)
{
    // Modifiers stay as set until the next call, so a test has to clear them itself.
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.KeyCtrl = ctrl;
    io.KeyShift = shift;
    io.KeyAlt = alt;
}

void ImGuiHeadless::Type(const std::string& text)
{
    ImGui::SetCurrentContext(context);
    ImGui::GetIO().AddInputCharactersUTF8(text.c_str());
    Step();
}
