#pragma once

// The generic component editor: one value editor per reflected variable of a
// component that is shown in the inspector (flag 0x2), in a stable order.
//
//     widgets.EditComponent<ColliderComponent>(collider);
//     ComponentEditor::EditVariables(widgets, light, [&](const VariableInfo& v) { return ShownFor(type, v); });
//
// What stays true:
// - Only the type codes with a value editor are drawn (int, float, bool,
//   Vec2, Vec3, Vec4, string); entity references, enumerations and asset
//   names get their own widgets in their sections or none. The walk is the
//   script editors' one (EditorWidgets::EditVariables).
// - Every record names the class T itself.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Editor/EditorWidgets.h"
#include "Engine/Core/Math.h"
#include "Engine/Entity/Reflection.h"

namespace ComponentEditor
{
// A variable table in the order of the variables' places in the object (the
// table itself is a hash map).
inline VariableList InObjectOrder(const VariableMap& map)
{
    VariableList list(map.begin(), map.end());
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        if (a.second.offset != b.second.offset)
            return a.second.offset < b.second.offset;
        return a.first < b.first;
    });
    return list;
}

// T's table in that order; the tables are complete before the entry point.
template <class T>
const VariableList& Ordered()
{
    static const VariableList list = InObjectOrder(T::Variables());
    return list;
}

// Draws every shown variable of the object that also passes shown(info).
template <class T, class Shown>
void EditVariables(EditorWidgets& widgets, T* object, Shown shown)
{
    widgets.EditVariables(*object, Ordered<T>(), shown);
}
} // namespace ComponentEditor

template <class T>
void EditorWidgets::EditComponent(T* component)
{
    ComponentEditor::EditVariables(*this, component, [](const VariableInfo&) { return true; });
}
