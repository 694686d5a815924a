#pragma once
// Primitive solids (boxes, cylinders, cones, spheres, capsules) appended to a
// model mesh, each in one palette colour and placed by a rigid transform.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tools/models/LmfWriter.h"
#include "tools/models/Palette.h"

namespace lmfgen
{

using V3 = std::array<float, 3>;

inline V3 operator+(V3 a, V3 b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline V3 operator-(V3 a, V3 b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline V3 operator*(V3 a, float s)
{
    return {a[0] * s, a[1] * s, a[2] * s};
}
inline float Dot(V3 a, V3 b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline V3 Cross(V3 a, V3 b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline V3 Unit(V3 a)
{
    const float l = std::sqrt(Dot(a, a));
    return l > 0 ? a * (1.0f / l) : V3{0, 1, 0};
}

// The bounding box of a point list.
inline void BoxOf(const std::vector<V3>& points, V3& lo, V3& hi)
{
    lo = {1e30f, 1e30f, 1e30f};
    hi = {-1e30f, -1e30f, -1e30f};
    for (const V3& p : points)
        for (int a = 0; a < 3; ++a)
            lo[a] = std::min(lo[a], p[a]), hi[a] = std::max(hi[a], p[a]);
}

constexpr float kPi = 3.14159265358979f;
inline float Rad(float degrees)
{
    return degrees * kPi / 180.0f;
}

// A rotation (rows r) then a translation t.
struct Xf
{
    std::array<V3, 3> r{V3{1, 0, 0}, V3{0, 1, 0}, V3{0, 0, 1}};
    V3 t{0, 0, 0};

    V3 Dir(V3 v) const { return {Dot(r[0], v), Dot(r[1], v), Dot(r[2], v)}; }
    V3 Point(V3 v) const { return Dir(v) + t; }
    // This transform applied after `inner`.
    Xf operator*(const Xf& inner) const
    {
        Xf o;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                o.r[i][j] = r[i][0] * inner.r[0][j] + r[i][1] * inner.r[1][j] + r[i][2] * inner.r[2][j];
        o.t = Point(inner.t);
        return o;
    }
};

inline Xf At(float x, float y, float z)
{
    Xf m;
    m.t = {x, y, z};
    return m;
}
inline Xf At(V3 p)
{
    return At(p[0], p[1], p[2]);
}
// Rotation of `degrees` about a unit axis (right-handed).
inline Xf Turn(V3 axis, float degrees)
{
    const V3 a = Unit(axis);
    const float c = std::cos(Rad(degrees)), s = std::sin(Rad(degrees)), k = 1 - c;
    Xf m;
    m.r[0] = {c + a[0] * a[0] * k, a[0] * a[1] * k - a[2] * s, a[0] * a[2] * k + a[1] * s};
    m.r[1] = {a[1] * a[0] * k + a[2] * s, c + a[1] * a[1] * k, a[1] * a[2] * k - a[0] * s};
    m.r[2] = {a[2] * a[0] * k - a[1] * s, a[2] * a[1] * k + a[0] * s, c + a[2] * a[2] * k};
    return m;
}
inline Xf TurnX(float d)
{
    return Turn({1, 0, 0}, d);
}
inline Xf TurnY(float d)
{
    return Turn({0, 1, 0}, d);
}
inline Xf TurnZ(float d)
{
    return Turn({0, 0, 1}, d);
}
// Turns +y onto `dir` (the shortest way), then moves to `from`.
inline Xf Along(V3 from, V3 dir)
{
    const V3 d = Unit(dir), up{0, 1, 0};
    const V3 axis = Cross(up, d);
    const float s = std::sqrt(Dot(axis, axis)), c = Dot(up, d);
    Xf m = s < 1e-6f ? (c > 0 ? Xf{} : TurnX(180)) : Turn(axis, std::atan2(s, c) * 180.0f / kPi);
    m.t = from;
    return m;
}

// Appends solids to one mesh. Every call returns the first vertex it added, so a
// caller can bind the range to a bone.
class Shapes
{
public:
    explicit Shapes(MeshDesc& m) : mesh(m) {}

    unsigned Count() const { return unsigned(mesh.positions.size()); }

    // A box of half sizes h centred on the transform's origin.
    unsigned Box(Colour c, V3 h, const Xf& x = {})
    {
        const unsigned first = Count();
        static const int kAxes[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
        for (int axis = 0; axis < 3; ++axis)
            for (int sign = -1; sign <= 1; sign += 2)
            {
                const int n = kAxes[axis][0], a = kAxes[axis][1], b = kAxes[axis][2];
                V3 normal{0, 0, 0};
                normal[n] = float(sign);
                V3 q[4];
                for (int k = 0; k < 4; ++k)
                {
                    V3 p{0, 0, 0};
                    p[n] = h[n] * float(sign);
                    p[a] = h[a] * ((k == 1 || k == 2) ? 1.0f : -1.0f);
                    p[b] = h[b] * (k >= 2 ? 1.0f : -1.0f);
                    q[k] = p;
                }
                Quad(c, x, q, normal);
            }
        return first;
    }

    // A frustum along +y from 0 to height, radii r0 at the bottom and r1 at the
    // top (0 makes a cone), closed at both ends.
    unsigned Cylinder(Colour c, float r0, float r1, float height, const Xf& x = {}, int sides = 12,
                      Colour capColour = ColourCount)
    {
        const unsigned first = Count();
        const auto uv = PaletteUv(c);
        const float slope = (r0 - r1) / std::max(height, 1e-6f);
        for (int i = 0; i < sides; ++i)
        {
            const float a0 = 2 * kPi * float(i) / float(sides), a1 = 2 * kPi * float(i + 1) / float(sides);
            const unsigned base = Count();
            for (float a : {a0, a1})
            {
                const float cx = std::cos(a), sz = std::sin(a);
                const V3 n = Unit({cx, slope, sz});
                Vertex(x.Point({cx * r0, 0, sz * r0}), x.Dir(n), uv);
                Vertex(x.Point({cx * r1, height, sz * r1}), x.Dir(n), uv);
            }
            // Outward winding: bottom a0, top a0, bottom a1, top a1.
            mesh.faces.push_back({base, base + 1, base + 2});
            mesh.faces.push_back({base + 2, base + 1, base + 3});
        }
        const Colour cap = capColour == ColourCount ? c : capColour;
        if (r1 > 0)
            Disc(cap, r1, height, true, x, sides);
        if (r0 > 0)
            Disc(cap, r0, 0, false, x, sides);
        return first;
    }

    // An ellipsoid of radii r about the transform's origin.
    unsigned Sphere(Colour c, V3 r, const Xf& x = {}, int rings = 8, int sides = 12)
    {
        const unsigned first = Count();
        const auto uv = PaletteUv(c);
        for (int j = 0; j <= rings; ++j)
        {
            const float v = kPi * float(j) / float(rings);
            for (int i = 0; i <= sides; ++i)
            {
                const float u = 2 * kPi * float(i) / float(sides);
                const V3 d{std::sin(v) * std::cos(u), -std::cos(v), std::sin(v) * std::sin(u)};
                const V3 p{d[0] * r[0], d[1] * r[1], d[2] * r[2]};
                const V3 n = Unit({d[0] / r[0], d[1] / r[1], d[2] / r[2]});
                Vertex(x.Point(p), x.Dir(n), uv);
            }
        }
        for (int j = 0; j < rings; ++j)
            for (int i = 0; i < sides; ++i)
            {
                const unsigned a = first + unsigned(j * (sides + 1) + i), b = a + unsigned(sides + 1);
                mesh.faces.push_back({a, b, a + 1});
                mesh.faces.push_back({a + 1, b, b + 1});
            }
        return first;
    }

    // A rounded rod from a to b of radius r.
    unsigned Capsule(Colour c, V3 a, V3 b, float r, int sides = 10)
    {
        const unsigned first = Count();
        const V3 d = b - a;
        const float len = std::sqrt(Dot(d, d));
        Cylinder(c, r, r, len, Along(a, d), sides);
        Sphere(c, {r, r, r}, At(a), 4, sides);
        Sphere(c, {r, r, r}, At(b), 4, sides);
        return first;
    }

    // A straight rod from a to b (a thin cylinder).
    unsigned Rod(Colour c, V3 a, V3 b, float r0, float r1 = -1, int sides = 8)
    {
        const V3 d = b - a;
        return Cylinder(c, r0, r1 < 0 ? r0 : r1, std::sqrt(Dot(d, d)), Along(a, d), sides);
    }

    // A roof-like prism: a triangle of half width hw and height h (apex over the
    // origin, base at y = 0) drawn out along z over ±hd.
    unsigned Prism(Colour c, float hw, float h, float hd, const Xf& x = {})
    {
        const unsigned first = Count();
        const V3 a{-hw, 0, 0}, b{hw, 0, 0}, t{0, h, 0};
        for (float z : {hd, -hd})
        {
            const V3 n{0, 0, z > 0 ? 1.0f : -1.0f};
            const V3 q[4] = {a + V3{0, 0, z}, b + V3{0, 0, z}, t + V3{0, 0, z}, t + V3{0, 0, z}};
            Quad(c, x, q, n);
        }
        auto side = [&](V3 p0, V3 p1) {
            const V3 q[4] = {p0 + V3{0, 0, -hd}, p1 + V3{0, 0, -hd}, p1 + V3{0, 0, hd}, p0 + V3{0, 0, hd}};
            const V3 edge = p1 - p0;
            Quad(c, x, q, Unit(Cross(edge, {0, 0, 1})));
        };
        side(b, t);
        side(t, a);
        side(a, b);
        return first;
    }

    MeshDesc& mesh;

private:
    void Vertex(V3 p, V3 n, std::array<float, 2> uv)
    {
        mesh.positions.push_back(p);
        mesh.normals.push_back(Unit(n));
        mesh.uvs.push_back(uv);
    }

    void Quad(Colour c, const Xf& x, const V3 (&q)[4], V3 normal)
    {
        const auto uv = PaletteUv(c);
        const unsigned base = Count();
        for (const V3& p : q)
            Vertex(x.Point(p), x.Dir(normal), uv);
        // Counter-clockwise seen from outside.
        V3 e1 = q[1] - q[0], e2 = q[2] - q[0];
        const bool ccw = Dot(Cross(e1, e2), normal) > 0;
        if (ccw)
        {
            mesh.faces.push_back({base, base + 1, base + 2});
            mesh.faces.push_back({base, base + 2, base + 3});
        }
        else
        {
            mesh.faces.push_back({base, base + 2, base + 1});
            mesh.faces.push_back({base, base + 3, base + 2});
        }
    }

    void Disc(Colour c, float r, float y, bool up, const Xf& x, int sides)
    {
        const auto uv = PaletteUv(c);
        const V3 n{0, up ? 1.0f : -1.0f, 0};
        const unsigned centre = Count();
        Vertex(x.Point({0, y, 0}), x.Dir(n), uv);
        for (int i = 0; i <= sides; ++i)
        {
            const float a = 2 * kPi * float(i) / float(sides);
            Vertex(x.Point({std::cos(a) * r, y, std::sin(a) * r}), x.Dir(n), uv);
        }
        for (int i = 0; i < sides; ++i)
        {
            const unsigned a = centre + 1 + unsigned(i);
            if (up)
                mesh.faces.push_back({centre, a + 1, a});
            else
                mesh.faces.push_back({centre, a, a + 1});
        }
    }
};

} // namespace lmfgen
