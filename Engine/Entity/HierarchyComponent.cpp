#include "Engine/Entity/HierarchyComponent.h"

#include <cstring>
#include <string>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HandleRemap.h"
#include "Engine/Entity/Transform.h"

namespace
{
    Mat4 Rotation(const Vec3& euler) { return Quat::FromEuler(euler).ToMatrix(); }

    Mat4 Placement(const Vec3& t, const Vec3& e, const Vec3& s)
    {
        return Mat4::Translation(t) * Rotation(e) * Mat4::Scale(s);
    }

    bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

    Transform* TransformOf(Entity* entity) { return entity ? entity->GetComponent<Transform>() : nullptr; }

    std::uint32_t IdOf(const Handle& handle)
    {
        const Entity* entity = handle.Get<Entity>();
        return entity ? static_cast<std::uint32_t>(entity->entityID) : 0u;
    }
}

HierarchyComponent::HierarchyComponent(Entity* owner) : Component(owner), owner(owner) {}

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
    if (GetParent())
        return;
    if (!children.empty())
        UpdateWorldTransform(true);
}

void HierarchyComponent::UpdateWorldTransform(bool recursive)
{
    Transform* P = TransformOf(GetParent());
    Transform* T = transform;
    if (P && T)
        PlaceUnder(*P, *T);
    if (!recursive)
        return;
    for (const Handle& child : children)
    {
        Entity* entity = child.Get<Entity>();
        if (HierarchyComponent* h = entity ? entity->GetComponent<HierarchyComponent>() : nullptr)
            h->UpdateWorldTransform(true);
    }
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
                       !SameBits(c.parentSca, P.sca_) || !SameBits(c.ownTrans, T.ltrans_) || !SameBits(c.ownSca, T.lsca_);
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

void HierarchyComponent::UpdateLocalTransform(bool recursive)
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
    if (!recursive)
        return;
    for (const Handle& child : children)
    {
        Entity* entity = child.Get<Entity>();
        if (HierarchyComponent* h = entity ? entity->GetComponent<HierarchyComponent>() : nullptr)
            h->UpdateLocalTransform(true);
    }
}

void HierarchyComponent::AddChild(Handle child)
{
    Entity* entity = child.Get<Entity>();
    if (!entity)
        return;
    HierarchyComponent* h = entity->GetComponent<HierarchyComponent>();
    if (!h)
        h = entity->AddComponent<HierarchyComponent>();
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
    const std::uint32_t parentId = element.Child("ParentID").Attribute("ParentID").as_uint(0);
    if (parentId != 0)
        remap.AddReference(parentId, &parent);

    XMLHandle list = element.Child("ChildrenList");
    std::size_t count = list.Attribute("Count").as_uint(0);
    // A count from a damaged file is bounded by the entries actually there,
    // so it cannot ask for an absurd allocation.
    std::size_t present = 0;
    for (pugi::xml_node n = list.node.first_child(); n; n = n.next_sibling())
        ++present;
    if (count > present)
    {
        HW_LOG("Children count " + std::to_string(count) + " exceeds the " + std::to_string(present) + " entries present");
        count = present;
    }

    while (children.size() > count)
    {
        remap.Forget(&children.back(), sizeof(Handle));
        children.pop_back();
    }
    children.resize(count);
    std::size_t i = 0;
    for (Handle& child : children)
    {
        const std::uint32_t id = list.Child("C" + std::to_string(i++)).Attribute("ChildID").as_uint(0);
        remap.AddReference(id, &child);
    }
}
