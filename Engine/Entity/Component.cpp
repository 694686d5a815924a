/*
 * Takes a counted Transform reference through the owning entity and returns it through the
 * Transform's own owner pointer.
 */
#include "Engine/Entity/Component.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Transform.h"

ComponentBase<Transform>::ComponentBase(Entity* owner) : transform(owner->AddComponent<Transform>())
{}

ComponentBase<Transform>::~ComponentBase()
{
    if (transform && transform->owner)
        transform->owner->RemoveComponent<Transform>();
}
