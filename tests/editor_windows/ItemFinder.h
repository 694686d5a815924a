#pragma once
// Finding a window's items by their ImGui id in headless frames, for windows
// whose items a test cannot reach from inside their drawing.
#include <imgui.h>
#include <imgui_internal.h>
#include <string>

#include "Editor/Editor.h"
#include "Editor/EditorWidgets.h"
#include "tests/support/ImGuiHeadless.h"

// One editor frame of one window, as the driver draws it but at a fixed
// place and size (title as its ImGui name): the widget counter restarted,
// the body, then the popups.
inline void DrawWindowAt(EWindow& window, ImVec2 size)
{
    EditorWidgets::Instance().BeginFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(size);
    ImGui::Begin(window.title.c_str(), nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_NoSavedSettings);
    window.Draw();
    ImGui::End();
    window.DrawPopups();
}

// Id of a labelled item under a seed (a window's id, or an id pushed on it),
// and the seed an int id pushes.
inline ImGuiID ItemId(ImGuiID seed, const char* label)
{
    return ImHashStr(label, 0, seed);
}
inline ImGuiID Under(ImGuiID seed, int id)
{
    return ImHashData(&id, sizeof(int), seed);
}

// Where the item of that id is hovered: a walk over the window, row by row,
// one frame per step.
inline bool FindItem(ImGuiHeadless& ui, const ImGuiWindow* window, ImGuiID id, ImVec2& at)
{
    if (!window)
        return false;
    for (float y = window->Pos.y + 1; y < window->Pos.y + window->Size.y; y += 3)
        for (float x = window->Pos.x + 1; x < window->Pos.x + window->Size.x; x += 8)
        {
            ui.MoveMouse(ImVec2(x, y));
            ui.Step();
            if (ui.Context()->HoveredId == id)
            {
                at = ImVec2(x, y);
                return true;
            }
        }
    return false;
}

// The child window of the named window whose name holds part ("/List_").
inline ImGuiWindow* ChildWindow(ImGuiHeadless& ui, const char* parent, const char* part)
{
    for (ImGuiWindow* w : ui.Context()->Windows)
        if (w->ParentWindow == ImGui::FindWindowByName(parent) && std::string(w->Name).find(part) != std::string::npos)
            return w;
    return nullptr;
}
