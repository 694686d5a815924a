#pragma once
// Headless Dear ImGui frames for the window tests: a context with a built
// font atlas and no renderer; the mouse is moved and pressed by hand.
#include <functional>
#include <imgui.h>
#include <imgui_internal.h>
#include <string>

class HeadlessImGui
{
public:
    HeadlessImGui()
    {
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1280, 720);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~HeadlessImGui() { ImGui::DestroyContext(context); }
    HeadlessImGui(const HeadlessImGui&) = delete;
    HeadlessImGui& operator=(const HeadlessImGui&) = delete;

    // One frame drawing body.
    void Frame(const std::function<void()>& body)
    {
        ImGui::NewFrame();
        body();
        ImGui::Render();
    }

    void Mouse(ImVec2 position, bool down)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = position;
        io.MouseDown[0] = down;
    }

    // Where the item of that id is hovered: a walk over the window, row by
    // row, drawing one frame per step.
    bool Find(const ImGuiWindow* window, ImGuiID id, const std::function<void()>& body, ImVec2& at)
    {
        if (!window)
            return false;
        for (float y = window->Pos.y + 1; y < window->Pos.y + window->Size.y; y += 3)
            for (float x = window->Pos.x + 1; x < window->Pos.x + window->Size.x; x += 8)
            {
                Mouse(ImVec2(x, y), false);
                Frame(body);
                if (context->HoveredId == id)
                {
                    at = ImVec2(x, y);
                    return true;
                }
            }
        return false;
    }

    // Press and release at a place, one frame each.
    void Click(ImVec2 at, const std::function<void()>& body)
    {
        Mouse(at, true);
        Frame(body);
        Mouse(at, false);
        Frame(body);
    }

    // Id of a labelled item at the top of a window's id stack, or under an int id.
    static ImGuiID ItemId(ImGuiID seed, const char* label) { return ImHashStr(label, 0, seed); }
    static ImGuiID Under(ImGuiID seed, int id) { return ImHashData(&id, sizeof(int), seed); }

    // The child window of parent whose name holds part ("/List_").
    ImGuiWindow* Child(const char* parent, const char* part) const
    {
        for (ImGuiWindow* w : context->Windows)
            if (w->ParentWindow == ImGui::FindWindowByName(parent) &&
                std::string(w->Name).find(part) != std::string::npos)
                return w;
        return nullptr;
    }

    ImGuiContext* context;
};
