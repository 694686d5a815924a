#include "Editor/Editor.h"

#include "Engine/Entity/Level.h"

namespace
{
// While edit mode is on, edits and picking work on the edited level.
const bool levelInUseProvided = [] {
    SetLevelInUseProvider([]() -> Level* {
        const Editor& editor = Editor::Instance();
        return editor.IsEditMode() ? editor.editedLevel : nullptr;
    });
    return true;
}();
} // namespace

Editor& Editor::Instance()
{
    static Editor instance;
    return instance;
}
