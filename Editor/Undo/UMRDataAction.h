#pragma once

// The undo action for one edit of one reflected variable, and its recording.
// One template serves every component class and every script class with
// data actions; the two kinds differ only in how the target is found on the
// entity (DataTarget) and in the class's optional after-change step
// (DataActionTraits).
//
//     // after writing the new value into the live script:
//     UMRManager::Instance().RecordDataAction<CloudBehaviour, float>(entity, "Speed", before, merge);
//
// Callers include only UMRManager.h: the members are instantiated once, for
// the classes of DataActionClasses.h, in the DataActions*.cpp files, so a
// pair outside those lists fails to link instead of building silently.
//
// Must stay true:
// - an action keeps no pointer to what it changes: scene name, EntityID and
//   variable name are looked up again on every Execute;
// - a variable is read as V only when its registered type code holds a V
//   (Reflection::CodeHolds), so no record or Execute reinterprets memory;
// - a failed Execute changes nothing but the resolved EntityID.

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "Editor/Undo/UMRAction.h"
#include "Editor/Undo/UMRManager.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/EntityScripts.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/Script.h"

class BillboardComponent;
class DialogueBehaviour;
class LightComponent;
class ModelRenderer;
class UIRenderer;

// What a class's data actions do besides exchanging the value:
//   Extra:   kept by each action next to the value;
//   Capture: fills Extra from the live target when the action is built;
//   Applied: runs after every exchange, with the action's Extra.
// The default keeps and does nothing; the classes with state derived from a
// variable replace Applied (and Extra and Capture where they keep something),
// in DataActionHooks.cpp.
struct DataActionNoSteps
{
    struct Extra
    {};
    template <class T>
    static void Capture(T&, const std::string&, Extra&)
    {}
    template <class T>
    static void Applied(T&, const std::string&, Extra&)
    {}
};

template <class T>
struct DataActionTraits : DataActionNoSteps
{};

// A light's "type" goes through the registry's one-directional-light rule.
template <>
struct DataActionTraits<LightComponent> : DataActionNoSteps
{
    static void Applied(LightComponent& light, const std::string& name, Extra&);
};

// A model name resolves the model again and sizes the entity to it.
template <>
struct DataActionTraits<ModelRenderer> : DataActionNoSteps
{
    static void Applied(ModelRenderer& renderer, const std::string& name, Extra&);
};

// Texture and animation names resolve the texture id and the sprite animation again.
template <>
struct DataActionTraits<UIRenderer> : DataActionNoSteps
{
    static void Applied(UIRenderer& sprite, const std::string& name, Extra&);
};

template <>
struct DataActionTraits<BillboardComponent> : DataActionNoSteps
{
    static void Applied(BillboardComponent& billboard, const std::string& name, Extra&);
};

// A sequence is an index within its category: an edit of the category keeps
// the sequence chosen with it, so undo and redo bring both back together.
template <>
struct DataActionTraits<DialogueBehaviour>
{
    struct Extra
    {
        std::int32_t sequence = -1;
    };
    static void Capture(DialogueBehaviour& dialogue, const std::string& name, Extra& extra);
    static void Applied(DialogueBehaviour& dialogue, const std::string& name, Extra& extra);
};

// The object of class T that holds the variables: the entity's script of
// that class, or its component of that type.
template <class T>
T* DataTarget(Handle entity)
{
    if constexpr (std::is_base_of_v<Script, T>)
        return Entity::GetScript<T>(entity);
    else
    {
        Entity* e = entity.Get<Entity>();
        return e && e->HasComponent<T>() ? e->GetComponent<T>() : nullptr;
    }
}

// The live variable `name` of `target` when T registers it with a type code
// that holds a V; null otherwise.
template <class T, class V>
V* DataVariable(T& target, const std::string& name)
{
    const VariableInfo* info = T::FindVariable(name);
    if (!info || !Reflection::CodeHolds<V>(info->typeCode))
        return nullptr;
    return static_cast<V*>(target.GetVariable(name));
}

// Exchanges two values exactly: floats move as their bits, so -0 and every NaN survive.
inline void ExchangeValue(float& a, float& b)
{
    std::uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    std::memcpy(&a, &y, sizeof a);
    std::memcpy(&b, &x, sizeof b);
}

template <class V>
void ExchangeValue(V& a, V& b)
{
    if constexpr (std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> || std::is_same_v<V, Vec4>)
    {
        ExchangeValue(a.x, b.x);
        ExchangeValue(a.y, b.y);
        if constexpr (!std::is_same_v<V, Vec2>)
            ExchangeValue(a.z, b.z);
        if constexpr (std::is_same_v<V, Vec4>)
            ExchangeValue(a.w, b.w);
    }
    else
        std::swap(a, b);
}

template <class T, class V>
class UMRDataAction final : public UMRAction
{
public:
    using Traits = DataActionTraits<T>;

    // The handle must name a live entity.
    UMRDataAction(Handle entity, const std::string& name, const V& value) : storedValue(value), variableName(name)
    {
        RecordEntity(entity, sceneName, entityID);
        if (T* target = DataTarget<T>(entity))
            Traits::Capture(*target, variableName, extra);
        manager->RegisterAction(entityID, this);
    }

    bool Execute() override
    {
        EntityID before = 0;
        Entity* entity = LocateEntity(sceneName, entityID, before);
        T* target = entity ? DataTarget<T>(entity->GetHandle()) : nullptr;
        V* live = target ? DataVariable<T, V>(*target, variableName) : nullptr;
        if (!live)
            return false;
        ExchangeValue(storedValue, *live);
        Traits::Applied(*target, variableName, extra);
        manager->ReleaseAction(before, this);
        return true;
    }

    std::string GetType() const override
    {
        static const std::string type = "DataAction";
        return type;
    }

    V storedValue;
    std::string variableName;
    EntityID entityID = 0;
    typename Traits::Extra extra;
};

template <class T, class V>
UMRDataAction<T, V>* UMRManager::NewDataAction(Handle entity, const std::string& name, const V& value)
{
    using Action = UMRDataAction<T, V>;
    void* block = MemoryPool::Instance().Allocate(sizeof(Action));
    try
    {
        auto* action = new (block) Action(entity, name, value);
        action->blockSize = sizeof(Action);
        return action;
    }
    catch (...)
    {
        MemoryPool::Instance().Free(block, sizeof(Action));
        throw;
    }
}

template <class T, class V>
void UMRManager::RecordDataAction(Handle entity, const std::string& name, const V& before, bool merge)
{
    using Action = UMRDataAction<T, V>;
    if (Refuses(entity))
        return;
    // A name the class does not register with a type code holding V would
    // make every later Execute read the wrong bytes: record nothing.
    T* target = DataTarget<T>(entity);
    if (!target || !DataVariable<T, V>(*target, name))
        return;
    const EntityID id = entity.Get<Entity>()->entityID;

    Action* action = nullptr;
    if constexpr (!std::is_same_v<V, bool>)
    {
        if (merge && Top() && Top()->GetType() == "DataAction")
        {
            auto* top = dynamic_cast<Action*>(Top());
            if (top && top->variableName == name && (top->entityID == id || top->entityID == ResolveEntityID(id)))
            {
                // Built before the old one goes: it copies the old one's value.
                action = NewDataAction<T, V>(entity, name, top->storedValue);
                action->extra = top->extra;
                DestroyTop();
            }
        }
    }
    if (!action)
        action = NewDataAction<T, V>(entity, name, before);
    Push(action, id);
}

// Explicit instantiation of the whole family for one class and value type.
#define HW_INSTANTIATE_DATA_ACTION(T, V)                                                                               \
    template class UMRDataAction<T, V>;                                                                                \
    template UMRDataAction<T, V>* UMRManager::NewDataAction<T, V>(Handle, const std::string&, const V&);               \
    template void UMRManager::RecordDataAction<T, V>(Handle, const std::string&, const V&, bool);

// The matching declarations, for a file that includes this header (to build
// or inspect actions itself) but should use the instances of the
// DataActions*.cpp files rather than compile its own.
#define HW_EXTERN_DATA_ACTION(T, V)                                                                                    \
    extern template class UMRDataAction<T, V>;                                                                         \
    extern template UMRDataAction<T, V>* UMRManager::NewDataAction<T, V>(Handle, const std::string&, const V&);        \
    extern template void UMRManager::RecordDataAction<T, V>(Handle, const std::string&, const V&, bool);
