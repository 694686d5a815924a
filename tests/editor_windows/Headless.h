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

    ImGuiContext* context;
};
