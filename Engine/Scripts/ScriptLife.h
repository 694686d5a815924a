#pragma once
// Small helpers of the scripts: children by position, and ending the
// script's own entity after a while.
#include <cstddef>
#include <iterator>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/Script.h"
#include "Engine/Entity/ScriptComponent.h"

// Alpha lost per second to reach 0 after lifeTime seconds; a life of 0 or
// less (a data slip) fades nothing instead of dividing by it.
inline float FadeRate(float lifeTime)
{
    return lifeTime > 0.0f ? 1.0f / lifeTime : 0.0f;
}

// Marks the script's entity (and its children) for the lifecycle pass;
// repeating it on later frames is harmless.
inline void DestroyOwner(Script& script)
{
    Entity* entity = script.owner->owner;
    if (entity && entity->scene)
        entity->scene->DestroyEntity(entity->GetHandle());
}

// Child i of entity in attachment order, null when it has no such live child.
inline Entity* ChildAt(const Entity* entity, std::size_t i)
{
    const auto* hierarchy = entity ? entity->GetComponent<HierarchyComponent>() : nullptr;
    if (!hierarchy || hierarchy->children.size() <= i)
        return nullptr;
    return std::next(hierarchy->children.begin(), static_cast<std::ptrdiff_t>(i))->Get<Entity>();
}

// Component T of child i, null when the child or its component is missing.
template <class T>
T* ChildComponent(const Entity* entity, std::size_t i)
{
    Entity* child = ChildAt(entity, i);
    return child ? child->GetComponent<T>() : nullptr;
}
