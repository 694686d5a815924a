#pragma once
// What a view can show: world boxes of the frame's models, tested against a
// view's frustum or a rectangle of it, and projected to rectangles of the
// screen or of the shadow map. The renderer leaves out of a pass every model
// these tests prove cannot reach a pixel of it. Pure maths, no GL.
//
//     const Visibility::Box box = Visibility::ItemBox(item);
//     const Visibility::Planes view = Visibility::FrustumPlanes(projection * view);
//     if (!Visibility::Outside(view, box)) draw(item);
//     Visibility::Rect onScreen = Visibility::Project(projection * view, box);
//
// Every test is conservative: a box may be kept that shows nothing, never the
// other way round. Rectangles are in normalised device units (-1..1).
#include <vector>

#include "Engine/Core/Math.h"

struct ModelDrawItem;

namespace Visibility
{
// An axis-aligned box; a new one is empty.
struct Box
{
    Vec3 min{1e30f, 1e30f, 1e30f};
    Vec3 max{-1e30f, -1e30f, -1e30f};

    bool Empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    void Add(const Vec3& p);
    Box Grown(float margin) const;
    // Corner i takes x from bit 0, y from bit 1, z from bit 2 (min when clear).
    Vec3 Corner(int i) const;
};

// The world box of what a model draw can cover: the model's vertex box under
// its model matrix and, when it is skinned, under every bone that may move it.
Box ItemBox(const ModelDrawItem& item);
// The box `local` (model space) under `m`.
Box Transformed(const Mat4& m, const Box& local);

struct Rect
{
    float x0 = 1.0f, y0 = 1.0f, x1 = -1.0f, y1 = -1.0f; // empty

    static Rect Whole() { return {-1.0f, -1.0f, 1.0f, 1.0f}; }
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    Rect Intersect(const Rect& o) const;
    Rect Union(const Rect& o) const;
    Rect Grown(float dx, float dy) const;
};

// The planes (a, b, c, d with a x + b y + c z + d >= 0 inside) of the part of
// the view of `clip` (projection x view) that shows through `ndc`, between
// its near and far planes.
struct Planes
{
    Vec4 plane[6];
};
Planes FrustumPlanes(const Mat4& clip, const Rect& ndc = Rect::Whole());
// True when the box lies wholly on the outer side of one plane.
bool Outside(const Planes& planes, const Box& box);

// The rectangle the box covers under `clip` (clipped to -1..1). A box
// reaching behind the eye covers the whole view.
Rect Project(const Mat4& clip, const Box& box);
// The nearest and farthest distance along the view of `clip` (its w) of the
// box's corners.
struct Depths
{
    float nearest = 0.0f, farthest = 0.0f;
};
Depths DepthRange(const Mat4& clip, const Box& box);

// The rectangle, under `to`, of the part of the view of `clip` that shows
// through `ndc`: its eight corners brought back to the world.
Rect ProjectView(const Mat4& to, const Mat4& clip, const Rect& ndc = Rect::Whole());

// Pixels (x, y, width, height) of a target `width` x `height` that hold the
// rectangle, grown by `margin` pixels on every side.
struct Pixels
{
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    double Area() const { return Empty() ? 0.0 : double(width) * double(height); }
    Pixels Intersect(const Pixels& o) const;
    Pixels Union(const Pixels& o) const;
    bool Contains(const Pixels& o) const;
    // Grown by `margin` on every side, held inside a target `size` x `size`.
    Pixels Grown(int margin, int size) const;
};
Pixels ToPixels(const Rect& r, int width, int height, int margin);
} // namespace Visibility
