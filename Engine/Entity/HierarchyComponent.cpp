#include "Engine/Entity/HierarchyComponent.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HandleRemap.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/Transform.h"

namespace
{
Mat4 Rotation(const Vec3& euler)
{
    return Quat::FromEuler(euler).ToMatrix();
}

Mat4 Placement(const Vec3& t, const Vec3& e, const Vec3& s)
{
    return Mat4::Translation(t) * Rotation(e) * Mat4::Scale(s);
}

bool SameBits(const Vec3& a, const Vec3& b)
{
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

// i for a name "C" followed by i in decimal as std::to_string writes it
// (no sign, no leading zero); SIZE_MAX for any other name.
std::size_t ChildIndex(const char* name)
{
    if (name[0] != 'C' || name[1] < '0' || name[1] > '9' || (name[1] == '0' && name[2] != '\0'))
        return SIZE_MAX;
    std::size_t value = 0;
    for (const char* c = name + 1; *c; ++c)
    {
        if (*c < '0' || *c > '9' || value > (SIZE_MAX - 9) / 10)
            return SIZE_MAX;
        value = value * 10 + static_cast<std::size_t>(*c - '0');
    }
    return value;
}

Transform* TransformOf(Entity* entity)
{
    return entity ? entity->GetComponent<Transform>() : nullptr;
}

std::uint32_t IdOf(const Handle& handle)
{
    const Entity* entity = handle.Get<Entity>();
    return entity ? static_cast<std::uint32_t>(entity->entityID) : 0u;
}
} // namespace

HierarchyComponent::HierarchyComponent(Entity* owner) : Component(owner), owner(owner)
{}

HierarchyComponent::~HierarchyComponent()
{
    ForgetPending();
}

void HierarchyComponent::ForgetPending()
{
    HandleRemap& remap = HandleRemap::Instance();
    remap.Forget(&parent, sizeof parent);
    for (Handle& child : children)
        remap.Forget(&child, sizeof child);
}

Entity* HierarchyComponent::GetParent() const
{
    return parent.Get<Entity>();
}

void HierarchyComponent::Update(double)
{
    // The children are looked at first: most members are leaves, and that
    // costs no visit to the parent's entity.
    if (children.empty() || GetParent())
        return;
    UpdateWorldTransform(true);
}

void HierarchyComponent::PlaceInWorld()
{
    Transform* P = TransformOf(GetParent());
    Transform* T = transform;
    if (P && T)
        PlaceUnder(*P, *T);
}

void HierarchyComponent::PlaceUnder(const Transform& P, Transform& T)
{
    LastPlacement& c = placed;
    const bool parentTurned = !c.valid || !SameBits(c.parentRot, P.rot_);
    const bool ownTurned = !c.valid || !SameBits(c.ownRot, T.lrot_);
    if (parentTurned)
    {
        c.parentRot = P.rot_;
        c.parentRotation = Quat::FromEuler(P.rot_);
    }
    if (ownTurned)
    {
        c.ownRot = T.lrot_;
        c.ownRotation = Quat::FromEuler(T.lrot_);
    }
    const bool moved = parentTurned || ownTurned || !SameBits(c.parentTrans, P.trans_) ||
                       !SameBits(c.parentSca, P.sca_) || !SameBits(c.ownTrans, T.ltrans_) ||
                       !SameBits(c.ownSca, T.lsca_);
    if (moved)
    {
        const Mat4 parentRotation = c.parentRotation.ToMatrix();
        const Mat4 ownRotation = c.ownRotation.ToMatrix();
        if (parentTurned || ownTurned)
            c.rot = Quat::FromMatrix(parentRotation * ownRotation).ToEuler();
        const Mat4 world = Mat4::Translation(P.trans_) * parentRotation * Mat4::Scale(P.sca_) *
                           (Mat4::Translation(T.ltrans_) * ownRotation * Mat4::Scale(T.lsca_));
        c.trans = world.GetTranslation();
        c.sca = P.sca_ * T.lsca_;
        c.parentTrans = P.trans_;
        c.parentSca = P.sca_;
        c.ownTrans = T.ltrans_;
        c.ownSca = T.lsca_;
        c.valid = true;
    }
    T.rot_ = c.rot;
    T.sca_ = c.sca;
    T.trans_ = c.trans;
}

void HierarchyComponent::PlaceUnderParent()
{
    Transform* P = TransformOf(GetParent());
    Transform* T = transform;
    // A parent scale of 0 on any axis has no inverse: the local values are
    // left as they are instead of filling the subtree with NaNs.
    if (P && T && P->sca_.x != 0.0f && P->sca_.y != 0.0f && P->sca_.z != 0.0f)
    {
        const Mat4 local = Placement(P->trans_, P->rot_, P->sca_).Inverse() * Placement(T->trans_, T->rot_, T->sca_);
        T->lrot_ = Quat::FromMatrix(Rotation(P->rot_).Inverse() * Rotation(T->rot_)).ToEuler();
        T->lsca_ = Vec3(T->sca_.x / P->sca_.x, T->sca_.y / P->sca_.y, T->sca_.z / P->sca_.z);
        T->ltrans_ = local.GetTranslation();
    }
}

template <class Visit>
void HierarchyComponent::ForEachInTree(Visit visit)
{
    // An explicit stack: a file can nest entities far deeper than any call
    // stack. Parents come before their children.
    visit(*this);
    if (children.empty())
        return;
    // The stack's room is kept per thread from walk to walk (a walk inside a
    // walk finds none and makes its own), so a frame's walks allocate nothing.
    thread_local std::vector<HierarchyComponent*> spare;
    std::vector<HierarchyComponent*> pending = std::move(spare);
    pending.clear();
    auto pushChildren = [&pending](const HierarchyComponent& h) {
        for (auto it = h.children.rbegin(); it != h.children.rend(); ++it)
        {
            Entity* entity = it->Get<Entity>();
            if (HierarchyComponent* c = entity ? entity->GetComponent<HierarchyComponent>() : nullptr)
                pending.push_back(c);
        }
    };
    pushChildren(*this);
    while (!pending.empty())
    {
        HierarchyComponent* h = pending.back();
        pending.pop_back();
        visit(*h);
        pushChildren(*h);
    }
    spare = std::move(pending);
}

void HierarchyComponent::UpdateWorldTransform(bool recursive)
{
    if (!recursive)
        return PlaceInWorld();
    ForEachInTree([](HierarchyComponent& h) { h.PlaceInWorld(); });
}

void HierarchyComponent::UpdateLocalTransform(bool recursive)
{
    if (!recursive)
        return PlaceUnderParent();
    ForEachInTree([](HierarchyComponent& h) { h.PlaceUnderParent(); });
}

bool HierarchyComponent::IsSelfOrAncestor(const Entity* entity) const
{
    // The links are loop-free, so the walk ends.
    for (const HierarchyComponent* h = this; h;)
    {
        if (h->owner == entity)
            return true;
        Entity* parentEntity = h->GetParent();
        h = parentEntity ? parentEntity->GetComponent<HierarchyComponent>() : nullptr;
    }
    return false;
}

void HierarchyComponent::LogRefusedLink(const Entity& parentEntity, const Entity& childEntity)
{
    HW_LOG("Child " + childEntity.name + " refused under " + parentEntity.name + ": the link would close a loop");
}

void HierarchyComponent::RefuseLoops(const Scene& scene)
{
    if (!linksMayLoop)
        return;
    linksMayLoop = false;
    std::vector<HierarchyComponent*> all;
    for (const auto& entry : scene.entities)
        if (Entity* e = entry.second.handle.Get<Entity>())
            if (HierarchyComponent* h = e->GetComponent<HierarchyComponent>())
                all.push_back(h);
    if (all.empty())
        return;
    auto hierarchyOf = [](const Handle& handle) -> HierarchyComponent* {
        Entity* e = handle.Get<Entity>();
        return e ? e->GetComponent<HierarchyComponent>() : nullptr;
    };
    enum : char
    {
        Unseen,
        OnPath,
        Done
    };
    // The marks live in the components, so the walk needs no lookup table;
    // every marked component is remembered and cleared again afterwards.
    std::vector<HierarchyComponent*> marked;
    marked.reserve(all.size());
    auto mark = [&marked](HierarchyComponent* h, char value) {
        if (h->loopState == Unseen)
            marked.push_back(h);
        h->loopState = value;
    };
    auto clearMarks = [&marked] {
        for (HierarchyComponent* h : marked)
            h->loopState = Unseen;
        marked.clear();
    };

    // Child links: a depth-first walk of the child lists; a link back to an
    // entity on the current path closes a loop. The child's matching parent
    // link goes with it.
    struct Step
    {
        HierarchyComponent* node;
        std::list<Handle>::iterator next;
    };
    std::vector<Step> path;
    for (HierarchyComponent* start : all)
    {
        if (start->loopState != Unseen)
            continue;
        mark(start, OnPath);
        path.push_back({start, start->children.begin()});
        while (!path.empty())
        {
            Step& step = path.back();
            if (step.next == step.node->children.end())
            {
                mark(step.node, Done);
                path.pop_back();
                continue;
            }
            HierarchyComponent* child = hierarchyOf(*step.next);
            if (!child)
            {
                ++step.next;
                continue;
            }
            const char seen = child->loopState;
            if (seen == OnPath)
            {
                LogRefusedLink(*step.node->owner, *child->owner);
                if (child->parent == step.node->owner->GetHandle())
                    child->parent = Handle{};
                step.next = step.node->children.erase(step.next);
            }
            else if (seen == Unseen)
            {
                ++step.next;
                mark(child, OnPath);
                path.push_back({child, child->children.begin()}); // step is invalid from here
            }
            else
                ++step.next;
        }
    }

    // Parent links: each chain is followed until it ends or meets an entity
    // already followed; meeting its own path closes a loop.
    clearMarks();
    std::vector<HierarchyComponent*> chain;
    for (HierarchyComponent* start : all)
    {
        chain.clear();
        for (HierarchyComponent* h = start; h && h->loopState == Unseen;)
        {
            mark(h, OnPath);
            chain.push_back(h);
            HierarchyComponent* up = hierarchyOf(h->parent);
            if (up && up->loopState == OnPath)
            {
                LogRefusedLink(*up->owner, *h->owner);
                const Handle self = h->owner->GetHandle();
                h->parent = Handle{};
                up->children.remove(self);
                break;
            }
            h = up;
        }
        for (HierarchyComponent* h : chain)
            h->loopState = Done;
    }
    clearMarks();
}

void HierarchyComponent::AddChild(Handle child)
{
    Entity* entity = child.Get<Entity>();
    if (!entity)
        return;
    // Only an entity with children of its own can be an ancestor; builders
    // attach children before they have any, so this stays one step for them.
    HierarchyComponent* existing = entity->GetComponent<HierarchyComponent>();
    const bool mayBeAncestor = existing && !existing->children.empty();
    if (entity == owner || (mayBeAncestor && IsSelfOrAncestor(entity)))
    {
        LogRefusedLink(*owner, *entity);
        return;
    }
    HierarchyComponent* h = existing ? existing : entity->AddComponent<HierarchyComponent>();
    h->parent = owner->GetHandle();
    children.push_back(child);
    h->UpdateLocalTransform(true);
    if (Transform* t = entity->GetComponent<Transform>())
        t->local_ = true;
}

void HierarchyComponent::RemoveChild(Handle child)
{
    auto it = children.begin();
    while (it != children.end() && *it != child)
        ++it;
    if (it == children.end())
        return;

    if (Entity* entity = child.Get<Entity>())
    {
        if (Transform* t = entity->GetComponent<Transform>())
        {
            t->ltrans_ = Vec3(0.0f, 0.0f, 0.0f);
            t->lrot_ = Vec3(0.0f, 0.0f, 0.0f);
            t->lsca_ = Vec3(1.0f, 1.0f, 1.0f);
            t->local_ = false;
        }
        if (HierarchyComponent* h = entity->GetComponent<HierarchyComponent>())
        {
            h->parent = Handle{};
            HandleRemap::Instance().Forget(&*it, sizeof(Handle));
            children.erase(it);
            if (h->children.empty())
                entity->RemoveComponent<HierarchyComponent>();
        }
        else
        {
            HandleRemap::Instance().Forget(&*it, sizeof(Handle));
            children.erase(it);
        }
    }
    else
    {
        HandleRemap::Instance().Forget(&*it, sizeof(Handle));
        children.erase(it);
    }

    if (children.empty() && parent.IsNull())
        owner->RemoveComponent<HierarchyComponent>();
}

void HierarchyComponent::Start()
{
    if (!GetParent() && transform)
        transform->local_ = false;
}

void HierarchyComponent::Serialize(XMLHandle& element)
{
    if (!element)
        return;
    element.GetOrAddChild("ParentID", 1).SetAttribute<unsigned>("ParentID", IdOf(parent));
    XMLHandle list = element.GetOrAddChild("ChildrenList", 1);
    list.SetAttribute<unsigned>("Count", static_cast<unsigned>(children.size()));
    unsigned i = 0;
    for (const Handle& child : children)
        list.GetOrAddChild("C" + std::to_string(i++), 1).SetAttribute<unsigned>("ChildID", IdOf(child));
}

void HierarchyComponent::Deserialize(XMLHandle& element)
{
    if (!element)
        return;
    HandleRemap& remap = HandleRemap::Instance();
    // The id of the entity element this component's element is listed in.
    const std::uint32_t ownId = element.node.parent().parent().attribute("EntityID").as_uint();
    const std::uint32_t parentId = element.node.child("ParentID").attribute("ParentID").as_uint(0);
    if (parentId != 0)
    {
        remap.AddReference(parentId, &parent);
        linksMayLoop |= parentId >= ownId;
    }

    const pugi::xml_node list = element.node.child("ChildrenList");
    std::size_t count = list.attribute("Count").as_uint(0);
    // A count from a damaged file is bounded by the entries actually there,
    // so it cannot ask for an absurd allocation.
    std::size_t present = 0;
    for (pugi::xml_node n = list.first_child(); n; n = n.next_sibling())
        ++present;
    if (count > present)
    {
        HW_LOG("Children count " + std::to_string(count) + " exceeds the " + std::to_string(present) +
               " entries present");
        count = present;
    }

    while (children.size() > count)
    {
        remap.Forget(&children.back(), sizeof(Handle));
        children.pop_back();
    }
    children.resize(count);
    // Child i is the first element named "C" and i in decimal; one walk of
    // the list finds them all.
    constexpr std::size_t kOnStack = 16;
    pugi::xml_node onStack[kOnStack];
    std::vector<pugi::xml_node> onHeap;
    pugi::xml_node* entries = onStack;
    if (count > kOnStack)
    {
        onHeap.resize(count);
        entries = onHeap.data();
    }
    for (pugi::xml_node n = list.first_child(); n; n = n.next_sibling())
    {
        const std::size_t at = ChildIndex(n.name());
        if (at < count && !entries[at])
            entries[at] = n;
    }
    std::size_t i = 0;
    for (Handle& child : children)
    {
        const std::uint32_t childId = entries[i++].attribute("ChildID").as_uint(0);
        remap.AddReference(childId, &child);
        linksMayLoop |= childId <= ownId;
    }
}
