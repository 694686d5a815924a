#pragma once

#include <cstdint>
#include <imgui.h>
#include <string>
#include <vector>

#include "Editor/Undo/UMRManager.h"
#include "Engine/Core/Math.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Handle.h"

class Editor;

// The editor's widget layer. Every widget drawn through it takes the running
// widget counter as its id scope, so equally labelled widgets never share an
// ImGui id and each keeps its id from frame to frame (the driver restarts the
// counter every frame). The value editors write a changed value back and
// record it for undo while their widget is ImGui's active item; successive
// changes ask to merge, and the undo manager folds those of one variable of
// one entity into one step. Main thread only, inside the editor's frame.
class EditorWidgets
{
public:
    static EditorWidgets& Instance();

    // Counter back to 0, tracking ids to none, and the Editor they read the
    // selection from (the Editor does this when it is built).
    void ResetIds(Editor* owner);
    // The start of an editor frame, before any window draws.
    void BeginFrame() { widgetCounter = 0; }
    // The next widget id: the counter's value, which then advances by one.
    int TakeWidgetId() { return widgetCounter++; }

    // A combo over a list given as NUL-terminated names in one string and as
    // a vector. index is the caller's item (-1 for none, -1 when the list is
    // empty); true, with index and chosen set, when another valid entry was
    // picked.
    bool Combo(const std::string& label, const std::string& items, const std::vector<std::string>& names, int& index,
               std::string& chosen);
    // A one-line text field bound to *text (shown cut to 255 bytes); true
    // when the field changed the text, which then replaces the whole string.
    bool InputText(const std::string& label, std::string* text);

    // Drag speed and bounds from a variable's flags: 0x4, 0x8, 0x10 tested in
    // that order, the first set decides; min == max means no bounds.
    struct DragRange
    {
        float speed;
        float min;
        float max;
    };
    static DragRange RangeFromFlags(std::uint32_t flags);
    // Typed text can give a value no field may hold (1e39 reads as an
    // infinity): each of the count values that is not finite gets back the
    // one stored before the widget ran.
    static void KeepFinite(float* values, const float* stored, int count);

    // The value editors of one reflected variable of an object of class T
    // (the class picks the undo record). Each returns whether this call
    // changed the variable.
    template <class T>
    bool EditFloat(const std::string& name, float* value, std::uint32_t flags);
    template <class T>
    bool EditInt(const std::string& name, std::int32_t* value, std::uint32_t flags);
    template <class T>
    bool EditVec2(const std::string& name, Vec2* value, std::uint32_t flags);
    template <class T>
    bool EditVec3(const std::string& name, Vec3* value, std::uint32_t flags);
    template <class T>
    bool EditVec4(const std::string& name, Vec4* value, std::uint32_t flags);
    // Every toggle is its own undo step; the tracking ids are left alone.
    template <class T>
    bool EditBool(const std::string& name, bool* value, std::uint32_t flags);
    template <class T>
    bool EditString(const std::string& name, std::string* value);

    // Every shown variable of a component, one value editor each (defined in
    // Editor/ComponentEditor.h).
    template <class T>
    void EditComponent(T* component);

    // A value editor for every shown variable (flag 0x2) of a script, by
    // its type code: int (1 and 12), float, bool, the vectors and text; the
    // other codes draw nothing.
    template <class T>
    void EditScript(T& script);

    // The walk both of them make: a value editor for every variable of the
    // table (name and VariableInfo pairs, in their order) that is shown
    // (flag 0x2) and passes shown(info), by its type code.
    template <class T, class Table, class Shown>
    void EditVariables(T& object, const Table& table, Shown shown);

    // The undo tail of the value editors, right after their widget.
    template <class T, class V>
    void RecordEdit(const std::string& name, int widgetId, bool changed, const V& before);

    // The entity whose variables are shown: the Editor's selection.
    Handle Selection() const;

    // Widget ids start at 0, so "no widget" is -1.
    static constexpr int kNoWidget = -1;
    int widgetCounter = 0;
    int lastRecordedId = kNoWidget;
    int activeEditId = kNoWidget;
    Editor* editor = nullptr;
    std::int32_t intScratch = 0;
    float floatScratch[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int comboPrevious = 0;
    int comboCurrent = 0;
    bool boolScratch = false;

private:
    EditorWidgets() = default;

    template <class T, class V, int N>
    bool EditFloats(const std::string& name, V* value, std::uint32_t flags);
};

template <class T, class V>
void EditorWidgets::RecordEdit(const std::string& name, int widgetId, bool changed, const V& before)
{
    if (ImGui::IsItemActive())
        activeEditId = widgetId;
    else if (activeEditId != widgetId)
        return;
    if (!changed)
        return;
    UMRManager::Instance().RecordDataAction<T, V>(Selection(), name, before, lastRecordedId != kNoWidget);
    lastRecordedId = activeEditId;
}

template <class T, class V, int N>
bool EditorWidgets::EditFloats(const std::string& name, V* value, std::uint32_t flags)
{
    static_assert(sizeof(V) == N * sizeof(float));
    const V before = *value;
    const DragRange range = RangeFromFlags(flags);
    const int id = TakeWidgetId();
    const float* in = &value->x;
    for (int i = 0; i < N; ++i)
        floatScratch[i] = in[i];
    ImGui::PushID(id);
    if constexpr (N == 2)
        ImGui::DragFloat2(name.c_str(), floatScratch, range.speed, range.min, range.max, "%.3f");
    else if constexpr (N == 3)
        ImGui::DragFloat3(name.c_str(), floatScratch, range.speed, range.min, range.max, "%.3f");
    else
        ImGui::DragFloat4(name.c_str(), floatScratch, range.speed, range.min, range.max, "%.3f");
    ImGui::PopID();
    KeepFinite(floatScratch, in, N);
    bool changed = false;
    for (int i = 0; i < N; ++i)
        changed = changed || floatScratch[i] != in[i];
    if (changed)
    {
        float* out = &value->x;
        for (int i = 0; i < N; ++i)
            out[i] = floatScratch[i];
    }
    RecordEdit<T, V>(name, id, changed, before);
    return changed;
}

template <class T>
bool EditorWidgets::EditFloat(const std::string& name, float* value, std::uint32_t flags)
{
    const float before = *value;
    const DragRange range = RangeFromFlags(flags);
    const int id = TakeWidgetId();
    floatScratch[0] = *value;
    ImGui::PushID(id);
    ImGui::DragFloat(name.c_str(), floatScratch, range.speed, range.min, range.max, "%.3f");
    ImGui::PopID();
    KeepFinite(floatScratch, value, 1);
    const bool changed = floatScratch[0] != *value;
    if (changed)
        *value = floatScratch[0];
    RecordEdit<T, float>(name, id, changed, before);
    return changed;
}

template <class T>
bool EditorWidgets::EditInt(const std::string& name, std::int32_t* value, std::uint32_t flags)
{
    const std::int32_t before = *value;
    const DragRange range = RangeFromFlags(flags);
    const int id = TakeWidgetId();
    intScratch = *value;
    // An int drag, not a float copy: a float holds ints exactly only up to
    // 2^24, and drawing must never change a value. Typed text is read as an
    // integer, so 2.7 gives 2 and -2.7 gives -2.
    ImGui::PushID(id);
    ImGui::DragInt(name.c_str(), &intScratch, 1.0f, int(range.min), int(range.max), "%d");
    ImGui::PopID();
    const bool changed = intScratch != *value;
    if (changed)
        *value = intScratch;
    RecordEdit<T, std::int32_t>(name, id, changed, before);
    return changed;
}

template <class T>
bool EditorWidgets::EditVec2(const std::string& name, Vec2* value, std::uint32_t flags)
{
    return EditFloats<T, Vec2, 2>(name, value, flags);
}

template <class T>
bool EditorWidgets::EditVec3(const std::string& name, Vec3* value, std::uint32_t flags)
{
    return EditFloats<T, Vec3, 3>(name, value, flags);
}

template <class T>
bool EditorWidgets::EditVec4(const std::string& name, Vec4* value, std::uint32_t flags)
{
    return EditFloats<T, Vec4, 4>(name, value, flags);
}

template <class T>
bool EditorWidgets::EditBool(const std::string& name, bool* value, std::uint32_t)
{
    const bool before = *value;
    boolScratch = *value;
    const int id = TakeWidgetId();
    ImGui::PushID(id);
    ImGui::Checkbox(name.c_str(), &boolScratch);
    ImGui::PopID();
    if (boolScratch == *value)
        return false;
    *value = boolScratch;
    UMRManager::Instance().RecordDataAction<T, bool>(Selection(), name, before, false);
    return true;
}

template <class T>
bool EditorWidgets::EditString(const std::string& name, std::string* value)
{
    std::string before = *value;
    const int id = widgetCounter; // InputText takes this same id
    const bool changed = InputText(name, value);
    RecordEdit<T, std::string>(name, id, changed, before);
    return changed;
}

template <class T, class Table, class Shown>
void EditorWidgets::EditVariables(T& object, const Table& table, Shown shown)
{
    for (const auto& [name, info] : table)
    {
        if (!(info.flags & VariableFlags::Shown) || !shown(info))
            continue;
        void* field = object.GetVariable(name);
        if (!field)
            continue;
        switch (info.typeCode)
        {
        case TypeCode::Int:
        case TypeCode::IntEditor:
            EditInt<T>(name, static_cast<std::int32_t*>(field), info.flags);
            break;
        case TypeCode::Float:
            EditFloat<T>(name, static_cast<float*>(field), info.flags);
            break;
        case TypeCode::Bool:
            EditBool<T>(name, static_cast<bool*>(field), info.flags);
            break;
        case TypeCode::Vector2:
            EditVec2<T>(name, static_cast<Vec2*>(field), info.flags);
            break;
        case TypeCode::Vector3:
            EditVec3<T>(name, static_cast<Vec3*>(field), info.flags);
            break;
        case TypeCode::Vector4:
            EditVec4<T>(name, static_cast<Vec4*>(field), info.flags);
            break;
        case TypeCode::String:
            EditString<T>(name, static_cast<std::string*>(field));
            break;
        default: // entity references, enumerations, asset names: no generic editor
            break;
        }
    }
}

template <class T>
void EditorWidgets::EditScript(T& script)
{
    EditVariables(script, T::Variables(), [](const VariableInfo&) { return true; });
}
