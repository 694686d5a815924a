#include "Editor/Gizmo.h"

namespace Gizmo
{

// The gizmo draws no handles yet, so the mouse is never over one.
bool IsOver()
{
    return false;
}

bool IsUsing()
{
    return false;
}

} // namespace Gizmo
