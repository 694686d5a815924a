/*
 * Opens and closes a menu canvas. Both directions set slideState to 1 and record the side in
 * isOpen, then push or pop the menu called menuName in the menu manager. Opening also switches on
 * the renderers of the canvas and its direct children, while closing switches off the scroll bar
 * found by its tag. menuName is not in the reflected table, so it has to be set in code before
 * either call.
 */
#include "Engine/Scripts/MenuCanvasBehaviour.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/MenuManager.h"

HW_REGISTER_VARIABLES(MenuCanvasBehaviour, HW_VARIABLE(isInteriorSecCamMenu, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(menuDir, TypeCode::IntEditor, VariableFlags::Shown),
                      HW_VARIABLE(hidePosition, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(stopPosition, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(recipeIngredientsMenu, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(speed, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(scrollable, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(buttonLimit, TypeCode::Int, VariableFlags::Shown),
                      HW_VARIABLE(localScrollDistance, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(scrollBarTag, TypeCode::String, VariableFlags::Shown),
                      HW_VARIABLE(isRecipeShelfMenu, TypeCode::Bool, VariableFlags::Shown))

MenuCanvasBehaviour::MenuCanvasBehaviour(ScriptComponent* owner) : Script(owner)
{}

MenuCanvasBehaviour::~MenuCanvasBehaviour() = default;

void MenuCanvasBehaviour::Start()
{}

void MenuCanvasBehaviour::Stop()
{}

namespace
{
// Either component may be missing; an entity with both gets both switched on.
void ShowEntity(Entity* entity)
{
    if (UIRenderer* r = entity->GetComponent<UIRenderer>())
        r->m_active = true;
    if (FontComponent* f = entity->GetComponent<FontComponent>())
        f->m_active = true;
}
} // namespace

// The slide's own scroll handling is not built yet; fromInfoPage only
// matters to it.
void MenuCanvasBehaviour::Open(bool)
{
    slideState = 1;
    isOpen = true;
    // The menu is opened before the entity check, so the menu manager hears of it even when there
    // is nothing to show.
    MenuManager::Instance().OpenMenu(menuName);
    Entity* entity = owner ? owner->owner : nullptr;
    if (!entity)
        return;
    ShowEntity(entity);
    // Grandchildren keep their state, and a child handle that does not resolve to an entity is
    // skipped.
    if (HierarchyComponent* hierarchy = entity->GetComponent<HierarchyComponent>())
        for (const Handle& child : hierarchy->children)
            if (Entity* e = child.Get<Entity>())
                ShowEntity(e);
}

void MenuCanvasBehaviour::Close()
{
    slideState = 1;
    isOpen = false;
    MenuManager::Instance().CloseMenu(menuName);
    // A canvas without a scroll bar tag is done here; otherwise the first entity with the tag
    // loses its picture, if it has one.
    if (scrollBarTag.empty())
        return;
    TagRegistry& tags = TagRegistry::Instance();
    if (Entity* bar = tags.FindFirst(tags.GetTagIndex(scrollBarTag)).Get<Entity>())
        if (UIRenderer* r = bar->GetComponent<UIRenderer>())
            r->m_active = false;
}
