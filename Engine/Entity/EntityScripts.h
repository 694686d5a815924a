#pragma once

// Entity::GetScript<T>: the typed look-up of an entity's script by handle,
// for code that keeps entities only by handle (the editor's undo records).
//
//     if (CloudBehaviour* cloud = Entity::GetScript<CloudBehaviour>(handle))
//         cloud->Speed = 2.0f;
//
// Must stay true: it changes nothing and finds a script in any state.

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"

template <class T>
T* Entity::GetScript(Handle entity)
{
    Entity* e = entity.Get<Entity>();
    if (!e || !e->HasComponent<ScriptComponent>())
        return nullptr;
    ScriptComponent* scripts = e->GetComponent<ScriptComponent>();
    return scripts ? scripts->GetScript<T>() : nullptr;
}
