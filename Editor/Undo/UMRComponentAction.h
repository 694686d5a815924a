#pragma once
// The undo action for adding or removing one component of type T, and its
// record operation. Used for the thirteen types the inspector adds and
// removes (not HierarchyComponent or ParticleEmitter):
//
//     entity->AddComponent<LightComponent>();
//     UMRManager::Instance().RecordComponentAction(handle, *light, 0);
//
// kind 0: the next execution removes the component (an addition was
// recorded); kind 1: it adds the component back and reads the values it had
// when recorded.
#include <string>

#include "Editor/Undo/UMRAction.h"
#include "Editor/Undo/UMRManager.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/TypeName.h"

namespace ComponentActionDetail
{
// One counter names the snapshots of every component type.
int& Counter();
const std::string& Type();
// Whether the entity's record in its scene has started.
bool Started(const Entity& entity);
} // namespace ComponentActionDetail

template <class T>
class UMRComponentAction final : public UMRAction
{
public:
    UMRComponentAction(T& component, int kind, Handle entityHandle)
        : snapshot("Component", ComponentActionDetail::Counter(), "UMRComponent"), typeName(TypeName<T>()), kind(kind)
    {
        if (!RecordEntity(entityHandle, sceneName, entityId))
            return;
        XMLHandle element = snapshot.root.GetOrAddChild(typeName, 1);
        component.Serialize(element);
        manager->RegisterAction(entityId, this);
    }

    bool Execute() override
    {
        EntityID kept = 0;
        Entity* entity = LocateEntity(sceneName, entityId, kept);
        if (!entity)
            return false;
        if (kind == 0)
        {
            kind = 1;
            entity->RemoveComponent<T>();
        }
        else
        {
            kind = 0;
            const bool existed = entity->HasComponent<T>();
            T* component = entity->AddComponent<T>();
            XMLHandle element = snapshot.root.Child(typeName);
            component->Deserialize(element);
            // A script component's scripts name other entities.
            Factory::Instance().ResolveCopiedReferences();
            // A component added to a running entity gets the start hook the
            // lifecycle pass gave it the first time.
            if (!existed && ComponentActionDetail::Started(*entity))
                component->Start();
        }
        manager->ReleaseAction(kept, this);
        return true;
    }

    std::string GetType() const override { return ComponentActionDetail::Type(); }

    UndoSnapshot snapshot;
    EntityID entityId = 0;
    std::string typeName;
    int kind;
};

template <class T>
void UMRManager::RecordComponentAction(Handle entity, T& component, int kind)
{
    if (Refuses(entity))
        return;
    Push(Create<UMRComponentAction<T>>(component, kind, entity), entity.Get<Entity>()->entityID);
}
