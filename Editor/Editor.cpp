#include "Editor/Editor.h"

#include "Editor/EditorWidgets.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"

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

EWindow::EWindow(const std::string& windowTitle, bool isOpen)
    : widgets(&EditorWidgets::Instance()), title(windowTitle), open(isOpen)
{}

void Editor::Select(Handle entity)
{
    if (entity.Get())
        selection = entity;
}

void Editor::DeleteEntity(Handle entity)
{
    if (Entity* e = entity.Get<Entity>())
    {
        if (HierarchyComponent* h = e->GetComponent<HierarchyComponent>())
            if (Entity* parent = h->GetParent())
                parent->GetComponent<HierarchyComponent>()->RemoveChild(entity);
        e->scene->DestroyEntity(entity);
    }
    selection = Handle{};
}
