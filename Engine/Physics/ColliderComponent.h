#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Entity/Component.h"
#include "Engine/Entity/Handle.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Physics/BoxShape.h"
#include "Engine/Physics/Functor.h"

class Entity;
class Scene;
class Transform;

// What a collision callback receives: the other entity and the contact state.
struct CEvent
{
    Handle other;
    std::uint8_t state = 0;
};

// Orders handles for the contact table.
struct HandleLess
{
    bool operator()(const Handle& a, const Handle& b) const
    {
        if (a.slot != b.slot)
            return std::less<void*>()(a.slot, b.slot);
        return a.generation < b.generation;
    }
};

// An oriented box for collisions, raycasts and trigger events.
class ColliderComponent : public Component<ColliderComponent, Transform>
{
public:
    HW_REFLECTED_CLASS(ColliderComponent)

    using Callback = Functor<CEvent const&>::Concept;

    // Callback keys.
    enum : std::uint8_t
    {
        Enter = 0,
        Stay = 1,
        Exit = 2,
    };
    // Contact states; FoundNew and FoundAgain live only between the solver and the event pass.
    enum : std::uint8_t
    {
        StateEnter = 0,
        StateStay = 1,
        StateExit = 2,
        StateFoundNew = 3,
        StateFoundAgain = 4,
    };

    explicit ColliderComponent(Entity* owner);
    ~ColliderComponent();

    // World box, world shape data and velocity (parallel chunks).
    void Update(double dt);
    // Candidate pairs with the other active colliders of the scene (parallel chunks).
    void BroadPhase(double dt);
    // Advances the contact states and calls the callbacks (main thread).
    void DispatchEvents(double dt = 0.0);
    // No start hook: the collider registers when it is made.
    void Start() {}
    // Stop hook: leaves the physics world's collider table.
    void Stop();

    // Takes ownership of callback; callbacks under one key run in insertion order.
    // Scripts register in Start and remove in Stop: AddCallback(Enter, &T::OnEnter, this).
    void AddCallback(std::uint8_t key, Callback* callback);
    template <class T>
    void AddCallback(std::uint8_t key, void (T::*member)(CEvent const&), T* object)
    {
        AddCallback(key, new typename Functor<CEvent const&>::template ClassFunction<T>(member, object));
    }
    // Removes the first callback under key equal to callback (same object and
    // member function); callback itself is only compared. False when none matched.
    bool RemoveCallback(std::uint8_t key, const Callback& callback);
    template <class T>
    bool RemoveCallback(std::uint8_t key, void (T::*member)(CEvent const&), T* object)
    {
        return RemoveCallback(key, typename Functor<CEvent const&>::template ClassFunction<T>(member, object));
    }
    std::size_t CallbackCount(std::uint8_t key) const;

    // Records a contact with other found this frame (solver preparation).
    void MarkContact(Handle other);

    Entity* GetOwner() const { return owner; }
    bool InWorld() const { return registered; }
    Scene* WorldScene() const { return registeredScene; }

    Entity* owner;
    BoxShape* shape = nullptr;
    WorldShape world;
    Vec3 size;
    Vec3 centre;
    Vec3 velocity;
    std::map<Handle, CEvent, HandleLess> contacts;
    std::multimap<std::uint8_t, std::unique_ptr<Callback>> callbacks;

    bool ghost = false;
    bool active = true;
    bool Interactable = false;
    bool IgnoreRaycast = false;
    Vec3 scale_{1.0f, 1.0f, 1.0f};
    Vec3 offset_{0.0f, 0.0f, 0.0f};

    // Creation order, for a pair order that does not depend on thread timing.
    std::uint64_t sequence = 0;

private:
    friend class PhysicsWorld;

    Scene* registeredScene = nullptr;
    std::size_t sceneIndex = 0;
    bool registered = false;
    bool dispatching = false;
    // Callbacks removed while the event pass runs; freed when it ends.
    std::vector<std::unique_ptr<Callback>> removedDuringDispatch;
};
