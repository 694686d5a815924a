#pragma once
// What a camera shows of a box in the world, for tests that check a view
// frames what it is for: the box's corners through the camera's projection
// (the game draws at 16:9 at every window size, letterboxed), the share of
// the screen it covers, whether the eye sits inside a solid, and what
// stands between the eye and a point.
//
//     const CameraView::Box stall = CameraView::ModelBox(*Named("ButcherStall"));
//     const CameraView::Sight s = CameraView::Project(*camera, stall);
//     EXPECT_TRUE(s.centreInView); EXPECT_GT(s.share, 0.02);
#include <set>
#include <string>
#include <vector>

#include "Engine/Core/Math.h"

class CameraBase;
class Entity;
class Level;

namespace CameraView
{
// A box: the unit cube (-0.5 .. 0.5) through `world`.
struct Box
{
    Mat4 world;
    Vec3 Centre() const { return world.GetTranslation(); }
    // Whether p lies inside, the box grown by `margin` world units on every side.
    bool Contains(const Vec3& p, float margin = 0.0f) const;
};

// The entity's model in the world: the unit cube through its transform (models
// are fitted to the unit cube when they load).
Box ModelBox(const Entity& entity);
// The entity's collider box (its scale and offset on the entity's transform).
Box ColliderBox(const Entity& entity);

struct Sight
{
    bool whole = false;        // every corner in front of the eye and inside the screen
    bool centreInView = false; // the box's centre is
    double share = 0.0;        // of the screen, by the corners' bounding rectangle clipped to it
};
// Through the camera's current view and its field of view at 16:9.
Sight Project(const CameraBase& camera, const Box& box);

// The solid colliders (not triggers, not flagged IgnoreRaycast) that the
// segment from `from` to `to` crosses short of its last `slack` units, by
// entity name; the entities in `except` and their children do not count.
// The boxes are the physics world's ray boxes (axis-aligned).
std::vector<std::string> Between(const Vec3& from, const Vec3& to, const std::set<const Entity*>& except,
                                 float slack = 0.0f);
// Whether some part of the box can be seen from `eye`: its centre or the
// centre of one of its faces has nothing solid before it (Between, with a
// little slack for what the box stands against).
bool InSight(const Vec3& eye, const Box& box, const std::set<const Entity*>& except);

// The solid colliders of the current level whose box holds p (grown by
// `margin`), by name. Unseen bounds that rays pass (no model, flagged
// IgnoreRaycast: the field's fences) are left out.
std::vector<std::string> SolidsHolding(const Vec3& p, float margin);
} // namespace CameraView
