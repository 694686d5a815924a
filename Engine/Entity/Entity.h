#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/ComponentPool.h"
#include "Engine/Entity/ComponentType.h"
#include "Engine/Entity/Handle.h"
#include "Engine/Entity/ObjectPool.h"

class Scene;
class XMLHandle;

// One component of an entity, as the entity sees it: counted references, a
// place in the entity's ordered list, and the type's save, load and hooks.
class BaseComponentRef
{
public:
    BaseComponentRef(std::int32_t typeId) : typeId(typeId) {}
    BaseComponentRef(const BaseComponentRef&) = delete;
    BaseComponentRef& operator=(const BaseComponentRef&) = delete;

    virtual ~BaseComponentRef() = default;
    // Writes the component as its child of the entity's "ComponentList".
    virtual void Serialize(XMLHandle& componentList) = 0;
    // Reads the component from its own element.
    virtual void Deserialize(XMLHandle& element) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;

    std::int32_t refCount = 1;
    std::int32_t typeId;
    BaseComponentRef* prev = nullptr;
    BaseComponentRef* next = nullptr;
};

// Owns one slot of ComponentPool<T>; destroying the reference destroys the
// component. The start and stop hooks are the component's own Start() and
// Stop() members; every component type declares both.
//
// No stop hook runs when a component is removed or its entity is freed without
// being stopped, so a component that registers itself with a service (body
// lists, collider maps, listener maps) must also withdraw in its destructor.
template <class T>
class ComponentRef final : public BaseComponentRef
{
public:
    explicit ComponentRef(std::int32_t typeId) : BaseComponentRef(typeId) {}
    ~ComponentRef() override { ComponentPool<T>::Instance().Free(handle); }

    T* Get() const { return handle.template Get<T>(); }

    void Serialize(XMLHandle& componentList) override;
    void Deserialize(XMLHandle& element) override;

    void Start() override
    {
        if (T* c = Get())
            c->Start();
    }
    void Stop() override
    {
        if (T* c = Get())
            c->Stop();
    }

    Handle handle;
};

// The unit of a scene: a name, tags, and at most one component of each type,
// held through counted component references.
class Entity
{
public:
    Entity();
    ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // Gives the entity a component of type T, or one more reference to the one
    // it has. Runs no hook.
    template <class T>
    T* AddComponent();
    // Gives back one reference; the component goes with its last one. Runs no
    // hook.
    template <class T>
    void RemoveComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    bool HasComponent() const
    {
        return components[Index<T>()] != nullptr;
    }

    // Start hooks from the first reference to the last; stop hooks from the
    // last to the first, so a Transform starts before and stops after the
    // components that depend on it.
    void StartComponents();
    void StopComponents();
    // Deletes every component reference, whatever its count, newest first.
    void DestroyComponents();

    void Serialize(XMLHandle& element);
    // Reads id, name, archetype and tags from the element, then each
    // component it has, in the order of its list, from the first element of
    // the type's name in "ComponentList".
    void Deserialize(XMLHandle& element);
    // The same with each component's element found already: the one at its
    // type id in componentElements (a null one, or none, reads nothing).
    void Deserialize(XMLHandle& element, std::span<pugi::xml_node_struct* const> componentElements);

    // The script of class T of the entity behind the handle, in any state
    // (one marked for removal too); null for a stale handle, no script
    // component or no script of that class. Defined in EntityScripts.h.
    template <class T>
    static T* GetScript(Handle entity);
    template <class T>
    static bool HasScript(Handle entity)
    {
        return GetScript<T>(entity) != nullptr;
    }

    // The entity's own handle (null when it has no scene record).
    Handle GetHandle() const { return handle ? *handle : Handle{}; }
    std::size_t ComponentCount() const;

    // Indexed by component type id; held in the entity, so a component
    // look-up follows no pointer more than the one to its reference.
    std::array<BaseComponentRef*, ComponentTypeCount> components{};
    BaseComponentRef* firstRef = nullptr;
    BaseComponentRef* lastRef = nullptr;
    std::string name;
    std::set<std::int32_t> tags;
    Scene* scene = nullptr;
    std::int32_t archetypeIndex = -1;
    std::int32_t entityID = 0;
    Handle* handle = nullptr;

private:
    template <class T>
    static std::size_t Index()
    {
        assert(ComponentTypeId<T> >= 0 && "component type not registered");
        return static_cast<std::size_t>(ComponentTypeId<T>);
    }
    void Link(BaseComponentRef* ref);
    void Unlink(BaseComponentRef* ref);
};

// The one pool of all entities.
class EntityPool
{
public:
    static EntityPool& Instance();

    // A new entity with no components, no name, no tags and the given id.
    static Handle Allocate(std::int32_t entityID = 0);
    // Destroys the entity (its components newest first) and frees the slot.
    // The handle must name a live entity.
    static void Free(Handle handle);

    const ObjectPool<Entity>& Pool() const { return pool; }

private:
    EntityPool() = default;
    ObjectPool<Entity> pool;
};

template <class T>
T* Entity::AddComponent()
{
    const std::size_t i = Index<T>();
    if (BaseComponentRef* existing = components[i])
    {
        ++existing->refCount;
        return static_cast<ComponentRef<T>*>(existing)->Get();
    }
    auto* ref = new ComponentRef<T>(static_cast<std::int32_t>(i));
    try
    {
        // A component built on the Transform takes its Transform reference
        // here, so that reference is linked before this one.
        ref->handle = ComponentPool<T>::Instance().Allocate(this);
    }
    catch (...)
    {
        delete ref;
        throw;
    }
    components[i] = ref;
    Link(ref);
    return ref->Get();
}

template <class T>
void Entity::RemoveComponent()
{
    const std::size_t i = Index<T>();
    BaseComponentRef* ref = components[i];
    if (!ref)
        return;
    if (--ref->refCount > 0)
        return;
    Unlink(ref);
    // The entry goes before the reference, so a destructor that looks the
    // type up again finds nothing.
    components[i] = nullptr;
    delete ref;
}

template <class T>
T* Entity::GetComponent() const
{
    BaseComponentRef* ref = components[Index<T>()];
    if (!ref)
        return nullptr;
    return static_cast<ComponentRef<T>*>(ref)->Get();
}

template <class T>
void ComponentRef<T>::Serialize(XMLHandle& componentList)
{
    T* component = Get();
    if (!component)
        return;
    XMLHandle element = componentList.GetOrAddChild(TypeName<T>(), 1);
    component->Serialize(element);
}

template <class T>
void ComponentRef<T>::Deserialize(XMLHandle& element)
{
    T* component = Get();
    if (!component)
        return;
    component->Deserialize(element);
}
