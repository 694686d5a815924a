/*
 * Gives boxes to model draws and works out where they land in a view. ItemBox and Transformed
 * build a world box. FrustumPlanes and Outside then tell whether it can be in view, while Project
 * and DepthRange give the rectangle and the distances it takes up. ToPixels turns such a rectangle
 * into whole pixels for scissoring or clearing. The functions share no state, and emptiness is
 * encoded in the values themselves, as a minimum beyond its maximum or a size of zero.
 */
#include "Engine/Graphics/Frame/Visibility.h"

#include <algorithm>
#include <cmath>

#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Frame/ModelDrawItem.h"

namespace Visibility
{
void Box::Add(const Vec3& p)
{
    min = Vec3(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
    max = Vec3(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
}

Box Box::Grown(float margin) const
{
    // Growing an inverted box could make it look real: 1..0 grown by 1 would become 0..1.
    if (Empty())
        return *this;
    const Vec3 m(std::fabs(margin), std::fabs(margin), std::fabs(margin));
    return Box{min - m, max + m};
}

Vec3 Box::Corner(int i) const
{
    return Vec3(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z);
}

// The w of each moved corner is dropped, so m has to be affine. All eight corners are needed
// because a rotation can make any of them the extreme: a square of -1..1 turned by 45 degrees
// reaches about 1.41.
Box Transformed(const Mat4& m, const Box& local)
{
    Box out;
    if (local.Empty())
        return out;
    for (int i = 0; i < 8; ++i)
        out.Add((m * Vec4(local.Corner(i), 1.0f)).XYZ());
    return out;
}

Box ItemBox(const ModelDrawItem& item)
{
    // The empty box makes Outside answer true, so an item without a model is left out.
    if (!item.model)
        return Box{};
    const Model& model = *item.model;
    Box local{model.localMin, model.localMax};
    if (item.animated)
    {
        // A skinned vertex is the weighted sum of its bone-moved positions: it
        // lies in the hull of the origin and every bone-moved box scaled by the
        // largest weight sum. Vertices without weights stay where they are.
        if (!item.bones || item.bones->empty())
            return Box{Vec3(-1e30f, -1e30f, -1e30f), Vec3(1e30f, 1e30f, 1e30f)}; // posed by bones not known here
        // A largest sum below 1, such as 0.8, counts as 1, so the bone-moved boxes are never
        // shrunk; the origin added below takes care of smaller sums.
        const float s = std::max(model.maxWeightSum, 1.0f);
        Box posed = local;
        posed.Add(Vec3());
        for (const Mat4& bone : *item.bones)
            for (int i = 0; i < 8; ++i)
                posed.Add((bone * Vec4(local.Corner(i), 1.0f)).XYZ() * s);
        local = posed;
    }
    return Transformed(item.modelMatrix, local);
}

Rect Rect::Intersect(const Rect& o) const
{
    // Rectangles that do not meet come out inverted, which Empty reports: 0..0.2 with 0.5..1 gives
    // 0.5..0.2.
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

Rect Rect::Union(const Rect& o) const
{
    // The edges of an empty rectangle must not enter the minimum: the default x0 of 1 would
    // stretch 1.5..2 to 1..2.
    if (Empty())
        return o;
    if (o.Empty())
        return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

Rect Rect::Grown(float dx, float dy) const
{
    if (Empty())
        return *this;
    return {x0 - dx, y0 - dy, x1 + dx, y1 + dy};
}

namespace
{
Vec4 Row(const Mat4& m, int r)
{
    return Vec4(m(r, 0), m(r, 1), m(r, 2), m(r, 3));
}
} // namespace

// A point's clip x is row 0 times the point and its w is row 3 times the point, so x >= x0 w
// becomes one plane, row 0 minus x0 times row 3. With x0 = -1 that is x + w. The planes are not
// normalised: only the sign of a distance means anything.
Planes FrustumPlanes(const Mat4& clip, const Rect& ndc)
{
    const Vec4 x = Row(clip, 0), y = Row(clip, 1), z = Row(clip, 2), w = Row(clip, 3);
    Planes p;
    p.plane[0] = x - w * ndc.x0; // x >= x0 w
    p.plane[1] = w * ndc.x1 - x; // x <= x1 w
    p.plane[2] = y - w * ndc.y0;
    p.plane[3] = w * ndc.y1 - y;
    p.plane[4] = z + w; // near
    p.plane[5] = w - z; // far
    return p;
}

bool Outside(const Planes& planes, const Box& box)
{
    if (box.Empty())
        return true;
    for (const Vec4& p : planes.plane)
    {
        // The corner farthest along the plane's normal.
        const Vec3 c(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                     p.z >= 0 ? box.max.z : box.min.z);
        // If even this corner is behind the plane, the whole box is. For x >= 5, the plane (1, 0,
        // 0, -5), a box ending at x = 4 gives -1 and is outside. A box beyond a frustum corner may
        // fail no single plane and is then kept.
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < 0.0f)
            return true;
    }
    return false;
}

Rect Project(const Mat4& clip, const Box& box)
{
    if (box.Empty())
        return Rect{};
    Rect r{1e30f, 1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i)
    {
        const Vec4 c = clip * Vec4(box.Corner(i), 1.0f);
        // Dividing by a w of zero or less would throw the corner to the wrong side of the screen.
        // Written as a negation, the test catches NaN as well.
        if (!(c.w > 1e-5f))
            return Rect::Whole();
        r.x0 = std::min(r.x0, c.x / c.w);
        r.y0 = std::min(r.y0, c.y / c.w);
        r.x1 = std::max(r.x1, c.x / c.w);
        r.y1 = std::max(r.y1, c.y / c.w);
    }
    // A box wholly off screen ends up empty: 1.2..1.5 is cut to 1.2..1.
    return r.Intersect(Rect::Whole());
}

// w is linear in position, so its extremes over the box lie at corners. It is negative for corners
// behind the eye.
Depths DepthRange(const Mat4& clip, const Box& box)
{
    Depths d{1e30f, -1e30f};
    for (int i = 0; i < 8; ++i)
    {
        const float w = (clip * Vec4(box.Corner(i), 1.0f)).w;
        d.nearest = std::min(d.nearest, w);
        d.farthest = std::max(d.farthest, w);
    }
    return d;
}

Rect ProjectView(const Mat4& to, const Mat4& clip, const Rect& ndc)
{
    const Mat4 back = clip.Inverse();
    Rect r{1e30f, 1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i)
    {
        const Vec4 corner(i & 1 ? ndc.x1 : ndc.x0, i & 2 ? ndc.y1 : ndc.y0, i & 4 ? 1.0f : -1.0f, 1.0f);
        const Vec4 world = back * corner;
        // A corner that cannot be brought back, as when clip has no usable inverse, gives a
        // rectangle large enough to hold everything. Unlike Project, this function does not cut
        // its result to -1..1.
        if (!std::isfinite(world.w) || std::fabs(world.w) < 1e-12f)
            return Rect{-1e30f, -1e30f, 1e30f, 1e30f};
        const Vec4 c = to * Vec4(world.XYZ() / world.w, 1.0f);
        const float cw = std::fabs(c.w) > 1e-12f ? c.w : 1.0f;
        r.x0 = std::min(r.x0, c.x / cw);
        r.y0 = std::min(r.y0, c.y / cw);
        r.x1 = std::max(r.x1, c.x / cw);
        r.y1 = std::max(r.y1, c.y / cw);
    }
    return r;
}

Pixels Pixels::Intersect(const Pixels& o) const
{
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    // Areas that only touch share no pixel: x 0 with width 4 and x 4 onwards give x1 = x0 = 4,
    // hence empty.
    if (x1 <= x0 || y1 <= y0)
        return Pixels{};
    return Pixels{x0, y0, x1 - x0, y1 - y0};
}

Pixels Pixels::Union(const Pixels& o) const
{
    if (Empty())
        return o;
    if (o.Empty())
        return *this;
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    const int x1 = std::max(x + width, o.x + o.width), y1 = std::max(y + height, o.y + o.height);
    return Pixels{x0, y0, x1 - x0, y1 - y0};
}

bool Pixels::Contains(const Pixels& o) const
{
    if (o.Empty())
        return true;
    return !Empty() && o.x >= x && o.y >= y && o.x + o.width <= x + width && o.y + o.height <= y + height;
}

Pixels Pixels::Grown(int margin, int size) const
{
    if (Empty())
        return *this;
    // The edges are clamped, not the width, so a side that is cut off does not lengthen the other.
    // With x 2, width 5, margin 4 and size 10, the edges -2 and 11 become 0 and 10.
    const int x0 = std::clamp(x - margin, 0, size), y0 = std::clamp(y - margin, 0, size);
    const int x1 = std::clamp(x + width + margin, 0, size), y1 = std::clamp(y + height + margin, 0, size);
    return Pixels{x0, y0, x1 - x0, y1 - y0};
}

Pixels ToPixels(const Rect& r, int width, int height, int margin)
{
    Pixels p;
    if (r.Empty())
        return p;
    // Low edges round down and high edges up, so partly covered pixels count. For a width of 100
    // and margin 1, -0.5..0.25 maps to 25..62.5, then to 24..64.
    const int x0 = std::clamp(int(std::floor((r.x0 * 0.5f + 0.5f) * float(width))) - margin, 0, width);
    const int y0 = std::clamp(int(std::floor((r.y0 * 0.5f + 0.5f) * float(height))) - margin, 0, height);
    const int x1 = std::clamp(int(std::ceil((r.x1 * 0.5f + 0.5f) * float(width))) + margin, 0, width);
    const int y1 = std::clamp(int(std::ceil((r.y1 * 0.5f + 0.5f) * float(height))) + margin, 0, height);
    p.x = x0;
    p.y = y0;
    p.width = x1 - x0;
    p.height = y1 - y0;
    return p;
}
} // namespace Visibility
