#include "Editor/EditorWidgets.h"

#include <cstring>
#include <imgui.h>

EditorWidgets& EditorWidgets::Instance()
{
    static EditorWidgets widgets;
    return widgets;
}

bool EditorWidgets::Combo(const std::string& label, const std::string& items, const std::vector<std::string>& names,
                          int& index, std::string& chosen)
{
    if (names.empty())
        index = -1;
    int current = index;
    const int previous = index;
    ImGui::PushID(widgetCounter++);
    int count = 0;
    for (const char* p = items.c_str(); *p; p += std::strlen(p) + 1)
        ++count;
    ImGui::Combo(label.c_str(), &current, items.c_str(), -1);
    (void)count;
    ImGui::PopID();
    if (current != previous && current >= 0 && current < static_cast<int>(names.size()))
    {
        index = current;
        chosen = names[static_cast<std::size_t>(current)];
        return true;
    }
    return false;
}

bool EditorWidgets::InputText(const std::string& label, std::string* text)
{
    char buffer[256] = {};
    std::strncpy(buffer, text->c_str(), 255);
    const std::string before(buffer);
    ImGui::PushID(widgetCounter++);
    ImGui::InputText(label.c_str(), buffer, 255, 0);
    ImGui::PopID();
    if (before == buffer)
        return false;
    *text = buffer;
    return true;
}
