// Every script class's inspector body gets the value editors of its
// reflected variables.
#include "Editor/EditorWidgets.h"
#include "Engine/Scripting/ScriptWrapper.h"
#include "Engine/Scripts/AllScripts.h"

namespace
{
template <class T>
void EditVariables(T& script)
{
    EditorWidgets::Instance().EditScript<T>(script);
}

const bool editorsInstalled = [] {
#define HW_INSTALL_VARIABLE_EDITOR(T) ScriptWrapper::variableEditor<T> = &EditVariables<T>;
    HW_SCRIPT_CLASSES(HW_INSTALL_VARIABLE_EDITOR)
#undef HW_INSTALL_VARIABLE_EDITOR
    return true;
}();
} // namespace
