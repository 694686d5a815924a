#pragma once
// The transform gizmo drawn over Dear ImGui's draw lists.
namespace Gizmo
{

// The mouse is over one of the gizmo's handles.
bool IsOver();
// A handle is being dragged.
bool IsUsing();

} // namespace Gizmo
