/*
 * Answers questions about what a camera or an eye point can see, by geometry alone. A box is a
 * unit cube under a matrix, taken from an entity's transform or from its collider. Project sends
 * the corners of one through the camera's projection, while Between casts a physics ray and
 * filters its hits; InSight repeats that ray towards several points of a box. SolidsHolding casts
 * no ray: it walks the entities of the current level and tests their collider boxes. The code
 * keeps no state, but results depend on the physics world and the loaded level at the time of the
 * call.
 */
#include "tests/support/CameraView.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Application.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Frame/CameraBase.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/PhysicsWorld.h"

namespace CameraView
{
namespace
{
Vec3 Apply(const Mat4& m, const Vec3& p)
{
    // The resulting w is dropped without a divide, so this suits affine matrices only; Project
    // multiplies by its clip matrix itself because it needs w.
    const Vec4 v = m * Vec4(p.x, p.y, p.z, 1.0f);
    return {v.x, v.y, v.z};
}

bool IsOrUnder(const Entity* e, const std::set<const Entity*>& roots)
{
    // Checks the entity itself and up to 15 ancestors; the bound also ends the walk should parent
    // links form a loop.
    for (int depth = 0; e && depth < 16; ++depth)
    {
        if (roots.count(e))
            return true;
        const HierarchyComponent* h = e->GetComponent<HierarchyComponent>();
        e = h ? h->parent.Get<Entity>() : nullptr;
    }
    return false;
}
} // namespace

bool Box::Contains(const Vec3& p, float margin) const
{
    // Unit-cube coordinates of p; the margin in each axis's own units.
    const Vec3 q = Apply(world.Inverse(), p);
    // The columns of the matrix are the box's edges in world space, so their lengths are its
    // sizes.
    const Vec3 ax(world(0, 0), world(1, 0), world(2, 0));
    const Vec3 ay(world(0, 1), world(1, 1), world(2, 1));
    const Vec3 az(world(0, 2), world(1, 2), world(2, 2));
    auto within = [margin](float v, const Vec3& axis) {
        const float length = axis.Length();
        // An edge 4 units long with a margin of 1 allows 0.5 + 1/4 = 0.75, which is 3 world units
        // from the centre: half the edge plus the margin. An edge of zero length holds nothing and
        // is never divided by.
        return length > 0.0f && std::fabs(v) <= 0.5f + margin / length;
    };
    return within(q.x, ax) && within(q.y, ay) && within(q.z, az);
}

Box ModelBox(const Entity& entity)
{
    // Models are fitted to the unit cube when they load: the entity's scale is the model's size.
    const Transform* t = entity.GetComponent<Transform>();
    Box box;
    if (t)
        box.world = t->GetWorldMatrix();
    return box;
}

Box ColliderBox(const Entity& entity)
{
    const Transform* t = entity.GetComponent<Transform>();
    const ColliderComponent* c = entity.GetComponent<ColliderComponent>();
    Box box;
    if (!t || !c)
        return box;
    // Scale applies first, then rotation, then translation. The offset is added to the position,
    // so it runs along the world's axes and is neither turned nor scaled with the entity.
    box.world = Mat4::Translation(t->trans_ + c->offset_) * t->GetRotationMatrix() * Mat4::Scale(c->scale_ * t->sca_);
    return box;
}

Sight Project(const CameraBase& camera, const Box& box)
{
    const Mat4 clip = GraphicsSystem::Perspective(camera.fov, 16.0f / 9.0f) * camera.view;
    Sight s;
    s.whole = true;
    // Inverted extremes, so that the first corner in front of the eye replaces all four.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    bool behind = false;
    for (int i = 0; i < 8; ++i)
    {
        // The three low bits of i pick the signs: i = 5 (binary 101) gives (0.5, -0.5, 0.5).
        const Vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        const Vec3 w = Apply(box.world, corner);
        const Vec4 c = clip * Vec4(w.x, w.y, w.z, 1.0f);
        // Dividing by a w near zero throws the point far off, and a negative w mirrors it, so such
        // corners stay out of the rectangle.
        if (c.w <= 1.0f)
        {
            behind = true;
            s.whole = false;
            continue;
        }
        const float x = c.x / c.w, y = c.y / c.w;
        if (std::fabs(x) > 1.0f || std::fabs(y) > 1.0f)
            s.whole = false;
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    const Vec3 m = box.Centre();
    const Vec4 c = clip * Vec4(m.x, m.y, m.z, 1.0f);
    s.centreInView = c.w > 1.0f && std::fabs(c.x / c.w) <= 1.0f && std::fabs(c.y / c.w) <= 1.0f;
    // With the centre in view the rectangle becomes the full screen and the share 1; otherwise the
    // share stays 0, even if some corners are on screen.
    if (behind)
    {
        // A box reaching behind the eye: what lies in front may cover any part.
        if (s.centreInView)
            left = bottom = -1.0f, right = top = 1.0f;
        else
            return s;
    }
    // The screen spans -1 to 1 both ways, an area of 4. A rectangle from -0.5 to 1.5 across and -1
    // to 0 up is cut to 1.5 by 1, a share of 0.375. The outer max keeps a box wholly off one side
    // at 0 instead of a negative width.
    const float w = std::max(0.0f, std::min(right, 1.0f) - std::max(left, -1.0f));
    const float h = std::max(0.0f, std::min(top, 1.0f) - std::max(bottom, -1.0f));
    s.share = w * h / 4.0;
    return s;
}

std::vector<std::string> Between(const Vec3& from, const Vec3& to, const std::set<const Entity*>& except, float slack)
{
    std::vector<std::string> names;
    const Vec3 d = to - from;
    const float length = d.Length();
    // Coinciding points give no direction to cast along, and the division below needs a length.
    if (length <= 0.0f)
        return names;
    for (const RaycastHit& hit : PhysicsWorld::Instance().Raycast(from, d * (1.0f / length), length))
    {
        const Entity* e = hit.collider ? hit.collider->GetOwner() : nullptr;
        // With a length of 100 and a slack of 20, hits beyond 80 are ignored.
        if (!e || hit.collider->ghost || !hit.collider->active || IsOrUnder(e, except) || hit.distance > length - slack)
            continue;
        if (std::find(names.begin(), names.end(), e->name) == names.end())
            names.push_back(e->name);
    }
    return names;
}

bool InSight(const Vec3& eye, const Box& box, const std::set<const Entity*>& except)
{
    const Vec3 samples[] = {{0, 0, 0},     {0.5f, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0},
                            {0, -0.5f, 0}, {0, 0, 0.5f}, {0, 0, -0.5f}};
    // One clear line is enough. If the box's own entity has a solid collider it belongs in
    // `except`, or its near side blocks samples lying more than 20 units behind it.
    for (const Vec3& s : samples)
        if (Between(eye, Apply(box.world, s), except, 20.0f).empty())
            return true;
    return false;
}

std::vector<std::string> SolidsHolding(const Vec3& p, float margin)
{
    std::vector<std::string> names;
    const Level* level = Application::Instance().m_currentLevel;
    if (!level)
        return names;
    for (const Scene& scene : level->scenes)
        for (const auto& [id, record] : scene.entities)
        {
            const Entity* e = record.handle.Get<Entity>();
            const ColliderComponent* c = e ? e->GetComponent<ColliderComponent>() : nullptr;
            // A collider that rays ignore still counts when its entity has a model.
            if (!c || c->ghost || !c->active || (c->IgnoreRaycast && !e->HasComponent<ModelRenderer>()))
                continue;
            // This box turns with the entity, unlike the ray boxes Between relies on. Names are
            // not made unique here: two entities sharing one appear twice.
            if (ColliderBox(*e).Contains(p, margin))
                names.push_back(e->name);
        }
    return names;
}
} // namespace CameraView
