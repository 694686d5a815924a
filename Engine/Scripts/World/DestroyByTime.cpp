/*
 * Counts down a lifetime, fading and lifting the entity on the way, and destroys it at the end.
 * Start picks the component to fade and fixes the fade rate; Update does the rest.
 */
#include "Engine/Scripts/World/DestroyByTime.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Scripts/ScriptLife.h"

HW_REGISTER_VARIABLES(DestroyByTime, HW_VARIABLE(lifeTime, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(fadeOut, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(FloatUp, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(isUIRenderer, TypeCode::Bool, VariableFlags::Shown))

DestroyByTime::DestroyByTime(ScriptComponent* owner) : Script(owner)
{}

DestroyByTime::~DestroyByTime() = default;

void DestroyByTime::Start()
{
    Entity* entity = owner->owner;
    transform = entity->GetComponent<Transform>();
    // isUIRenderer picks which of the two is looked up; the other stays null, so Update fades at
    // most one.
    sprite = isUIRenderer ? entity->GetComponent<UIRenderer>() : nullptr;
    billboard = isUIRenderer ? nullptr : entity->GetComponent<BillboardComponent>();
    // Must be taken here, while lifeTime still holds the full life, since Update counts that same
    // variable down.
    alphaRate = FadeRate(lifeTime);
}

void DestroyByTime::Stop()
{}

void DestroyByTime::Update(double dt)
{
    const float step = static_cast<float>(dt);
    lifeTime -= step;
    if (fadeOut)
    {
        if (sprite)
            sprite->m_alpha -= alphaRate * step;
        if (billboard)
            billboard->m_alpha -= alphaRate * step;
    }
    if (FloatUp && transform)
    {
        // Looked up on each update, so gaining or losing a parent switches the space. Over the
        // default 0.7 s the rise is 0.14 units locally or 7 in the world.
        const auto* hierarchy = owner->owner->GetComponent<HierarchyComponent>();
        if (hierarchy && hierarchy->GetParent())
            transform->ltrans_.y += 0.2f * step;
        else
            transform->trans_.y += 10.0f * step;
    }
    if (lifeTime < 0.0f)
        DestroyOwner(*this);
}
