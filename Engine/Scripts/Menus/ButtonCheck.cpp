/*
 * Copies a button's own visibility to its direct children every frame when hasFont is set. Start
 * looks up the button's renderer and hierarchy, and Update does nothing if either is missing.
 * Selected is just stored here for other scripts to read.
 */
#include "Engine/Scripts/Menus/ButtonCheck.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Scripts/Menus/MenuControls.h"

HW_REGISTER_VARIABLES(ButtonCheck, HW_VARIABLE(Selected, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(hasFont, TypeCode::Bool, VariableFlags::Marked | VariableFlags::Shown))

ButtonCheck::ButtonCheck(ScriptComponent* owner) : Script(owner)
{}

ButtonCheck::~ButtonCheck() = default;

void ButtonCheck::Start()
{
    Entity* entity = MenuControls::OwnEntity(*this);
    renderer = entity ? entity->GetComponent<UIRenderer>() : nullptr;
    hierarchy = entity ? entity->GetComponent<HierarchyComponent>() : nullptr;
}

void ButtonCheck::Stop()
{}

void ButtonCheck::Update(double)
{
    if (!hasFont || !hierarchy || !renderer)
        return;
    // Both shown and hidden are passed on, so an m_active set on a child elsewhere is overwritten
    // at the next update.
    const bool visible = renderer->m_active;
    for (const Handle& child : hierarchy->children)
    {
        Entity* e = child.Get<Entity>();
        if (!e)
            continue;
        if (FontComponent* font = e->GetComponent<FontComponent>())
            font->m_active = visible;
        if (UIRenderer* sprite = e->GetComponent<UIRenderer>())
            sprite->m_active = visible;
    }
}
