#pragma once

#include <type_traits>

class Entity;
class Transform;

template <class Dependency>
class ComponentBase;

// Base of every component type that needs its entity's Transform: it takes one
// counted Transform reference when it is constructed (adding the Transform
// when the entity has none, so the Transform's reference always stands before
// this one) and gives it back when it is destroyed.
template <>
class ComponentBase<Transform>
{
public:
    explicit ComponentBase(Entity* owner);
    ~ComponentBase();
    ComponentBase(const ComponentBase&) = delete;
    ComponentBase& operator=(const ComponentBase&) = delete;

    template <class T>
    T* Get() const
    {
        static_assert(std::is_same_v<T, Transform>, "a component base holds only its Transform");
        return transform;
    }

    Transform* transform;
};

// What a component class derives from: class Camera : public Component<Camera, Transform>.
template <class T, class Dependency>
class Component : public ComponentBase<Dependency>
{
public:
    using ComponentBase<Dependency>::ComponentBase;
};
