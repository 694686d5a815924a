/*
 * Keeps a collider's world box current, proposes nearby pairs to the physics world and turns the
 * contacts found into enter, stay and exit callbacks. Update has to be done for the scene's
 * colliders before BroadPhase, which reads the others' size, centre and velocity. MarkContact then
 * feeds the contact table, and DispatchEvents advances each entry by one state and runs the
 * callbacks. A contact that is not marked again between two event passes counts as ended.
 */
#include "Engine/Physics/ColliderComponent.h"

#include <atomic>
#include <iterator>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/RigidBodyComponent.h"

HW_REGISTER_VARIABLES(ColliderComponent, HW_VARIABLE(scale_, TypeCode::Vector3, VariableFlags::Shown),
                      HW_VARIABLE(offset_, TypeCode::Vector3, VariableFlags::Shown),
                      HW_VARIABLE(ghost, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(active, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(IgnoreRaycast, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(Interactable, TypeCode::Bool, VariableFlags::Shown));

namespace
{
// Relaxed order is enough: a collider only needs a number of its own, and no other data is
// published through the counter.
std::atomic<std::uint64_t> nextSequence{1};
constexpr float SmallLengthSquared = 1.1920929e-7f;
} // namespace

ColliderComponent::ColliderComponent(Entity* owner)
    : Component(owner), owner(owner), sequence(nextSequence.fetch_add(1, std::memory_order_relaxed))
{
    PhysicsWorld& physics = PhysicsWorld::Instance();
    physics.AddCollider(owner ? owner->scene : nullptr, this);
    shape = physics.GetShape(0);
}

ColliderComponent::~ColliderComponent()
{
    // Removal without a stop hook (editor, undo, freeing an unstarted entity)
    // must not leave the world pointing at this collider.
    PhysicsWorld& physics = PhysicsWorld::Instance();
    physics.RemoveCollider(registeredScene, this);
    physics.ForgetCollider(this);
}

void ColliderComponent::Stop()
{
    PhysicsWorld::Instance().RemoveCollider(registeredScene, this);
}

void ColliderComponent::Update(double dt)
{
    if (!active)
        return;
    // The constructor may have been given no shape, so the lookup is repeated here until it yields
    // one.
    if (!shape && !(shape = PhysicsWorld::Instance().GetShape(0)))
        return;
    const Transform& t = *transform;
    // The player's box stays axis-aligned whatever the model's turn.
    const Mat4 rotation = owner->name == "Player" ? Mat4() : t.GetRotationMatrix();
    size = scale_ * t.sca_;
    // The offset is added along the world axes: it neither turns nor scales with the entity.
    centre = t.trans_ + offset_;
    BuildWorldShape(*shape, rotation, centre, size, world);
    const RigidBodyComponent* body = owner->GetComponent<RigidBodyComponent>();
    velocity = body ? body->velocity : Vec3();
}

void ColliderComponent::BroadPhase(double dt)
{
    if (!active || !registered || !(Interactable || owner->HasComponent<RigidBodyComponent>()))
        return;
    PhysicsWorld& physics = PhysicsWorld::Instance();
    const float step = static_cast<float>(dt);
    for (ColliderComponent* other : physics.SceneColliders(registeredScene))
    {
        // Update skips inactive colliders, so the other's box could be stale.
        if (other == this || !other->active)
            continue;
        const Vec3 sum = size + other->size;
        // Sizes are full edge lengths, which makes the reach generous: two unit cubes at rest give
        // 12, so they pair up to about 3.46 apart, while touching cubes have centres at most 1.73
        // apart.
        const float combined = sum.Dot(sum);
        const Vec3 d = other->centre - centre;
        const Vec3 w = (other->velocity - velocity) * step;
        const float dd = d.Dot(d);
        // Centres that nearly coincide skip the division; f = 0 leaves the plain distance test.
        const float f = dd >= SmallLengthSquared ? d.Dot(w) / dd : 0.0f;
        if (dd * (1.0f - f) * (1.0f - f) < combined)
        {
            physics.PushPair(&world, this, other);
            // A body-less collider runs no broad phase of its own.
            if (!other->owner->HasComponent<RigidBodyComponent>())
                physics.PushPair(&other->world, other, this);
        }
    }
}

// Marking a contact twice before the event pass changes nothing more. An entry in StateExit is
// left alone: the next event pass erases it, and only a later mark starts a new Enter.
void ColliderComponent::MarkContact(Handle other)
{
    auto it = contacts.find(other);
    if (it == contacts.end())
        contacts.emplace(other, CEvent{other, StateFoundNew});
    else if (it->second.state == StateEnter || it->second.state == StateStay)
        it->second.state = StateFoundAgain;
}

void ColliderComponent::DispatchEvents(double)
{
    // A contact marked in steps 1 and 2 but not in 3 reads Enter, Stay, Exit, and step 4 erases
    // it.
    for (auto it = contacts.begin(); it != contacts.end();)
    {
        std::uint8_t& state = it->second.state;
        switch (state)
        {
        case StateExit:
            it = contacts.erase(it);
            // This continues the for loop and so skips ++it, as erase has already returned the
            // next entry.
            continue;
        case StateFoundNew:
            state = StateEnter;
            break;
        case StateFoundAgain:
            state = StateStay;
            break;
        case StateEnter:
        case StateStay:
            state = StateExit;
            break;
        default:
            break;
        }
        ++it;
    }

    if (callbacks.empty())
        return;
    dispatching = true;
    for (auto& entry : contacts)
    {
        const CEvent event = entry.second;
        // The loop above leaves only states 0 to 2, which double as the callback keys.
        const auto range = callbacks.equal_range(event.state);
        for (auto cb = range.first; cb != range.second; ++cb)
            if (cb->second)
                cb->second->Call(event);
    }
    dispatching = false;
    // Drops the slots that RemoveCallback emptied during the pass, now that no iterator stands on
    // them.
    for (auto it = callbacks.begin(); it != callbacks.end();)
        it = it->second ? std::next(it) : callbacks.erase(it);
    removedDuringDispatch.clear();
}

void ColliderComponent::AddCallback(std::uint8_t key, Callback* callback)
{
    if (callback)
        callbacks.emplace(key, std::unique_ptr<Callback>(callback));
}

bool ColliderComponent::RemoveCallback(std::uint8_t key, const Callback& callback)
{
    const auto range = callbacks.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
    {
        if (!it->second || !it->second->Equals(callback))
            continue;
        if (dispatching)
        {
            // Entries stay in place while the event pass walks them; the
            // functor may be the one running, so it is freed afterwards.
            removedDuringDispatch.push_back(std::move(it->second));
        }
        else
        {
            callbacks.erase(it);
        }
        return true;
    }
    return false;
}

std::size_t ColliderComponent::CallbackCount(std::uint8_t key) const
{
    std::size_t n = 0;
    const auto range = callbacks.equal_range(key);
    // Slots emptied during the event pass still sit in the map but do not count.
    for (auto it = range.first; it != range.second; ++it)
        n += it->second ? 1 : 0;
    return n;
}
