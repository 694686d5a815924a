#include "Editor/EditorWidgets.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "Editor/Editor.h"

EditorWidgets& EditorWidgets::Instance()
{
    static EditorWidgets instance;
    return instance;
}

void EditorWidgets::ResetIds(Editor* owner)
{
    widgetCounter = 0;
    lastRecordedId = kNoWidget;
    activeEditId = kNoWidget;
    editor = owner;
}

Handle EditorWidgets::Selection() const
{
    return (editor ? *editor : Editor::Instance()).selection;
}

EditorWidgets::DragRange EditorWidgets::RangeFromFlags(std::uint32_t flags)
{
    if (flags & 0x4)
        return {0.01f, 0.0f, 1.0f};
    if (flags & 0x8)
        return {1.0f, 0.0f, 255.0f};
    if (flags & 0x10)
        return {0.01f, -1.0f, 1.0f};
    return {1.0f, 0.0f, 0.0f};
}

void EditorWidgets::KeepFinite(float* values, const float* stored, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            values[i] = stored[i];
}

bool EditorWidgets::Combo(const std::string& label, const std::string& items, const std::vector<std::string>& names,
                          int& index, std::string& chosen)
{
    if (names.empty())
        index = -1;
    comboPrevious = index;
    comboCurrent = index;
    const int id = TakeWidgetId();
    // The entries are the names before the first empty one.
    int count = 0;
    const char* end = items.c_str() + items.size();
    for (const char* p = items.c_str(); p < end && *p; p += std::strlen(p) + 1)
        ++count;
    ImGui::PushID(id);
    ImGui::Combo(label.c_str(), &comboCurrent, items.c_str(), count);
    ImGui::PopID();
    // ImGui's own result is not used: a pick is judged by the indices.
    if (comboCurrent == comboPrevious || comboCurrent < 0 || size_t(comboCurrent) >= names.size())
        return false;
    index = comboCurrent;
    chosen = names[size_t(comboCurrent)];
    return true;
}

bool EditorWidgets::InputText(const std::string& label, std::string* text)
{
    char buffer[256] = {};
    const size_t copied = std::min<size_t>(text->size(), 255);
    std::memcpy(buffer, text->data(), copied);
    const int id = TakeWidgetId();
    ImGui::PushID(id);
    // 255, not 256: typed text stops at 254 characters and its NUL.
    ImGui::InputText(label.c_str(), buffer, 255, 0);
    ImGui::PopID();
    // Compared as text (up to a NUL), so a long string shown cut stays whole.
    const std::string_view now(buffer);
    const std::string_view shown(text->data(), strnlen(text->data(), copied));
    if (now == shown)
        return false;
    text->assign(now);
    return true;
}
