/*
 * Finds where two boxes touch, computes the impulses that keep them apart and intersects rays with
 * axis-aligned boxes. TestBoxes looks for an axis that separates the boxes; failing that, it takes
 * the axis of least overlap as the normal and clips one box's face against the other to get
 * contact points. PreStep then works out the masses and target speed of each point, which
 * ApplyImpulses needs to correct the bodies' velocities. Both solver steps write through the
 * velocity pointers in SolverBody, so each contact sees the changes made by the ones before it.
 */
#include "Engine/Physics/Collision.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace Collision
{
namespace
{
// Inline: these run in the innermost loops of the narrow phase and solver.
inline float Dot3(const Vec3& a, const Vec3& b)
{
    return a.Dot(b);
}
inline Vec3 Cross3(const Vec3& a, const Vec3& b)
{
    return a.Cross(b);
}

void Project(const Vec3& axis, const WorldShape& shape, float& lo, float& hi)
{
    lo = FLT_MAX;
    hi = -FLT_MAX;
    for (const Vec4& c : shape.corners)
    {
        const float d = axis.x * c.x + axis.y * c.y + axis.z * c.z;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
}

// Minus the overlap of the two projections; false when they are apart.
bool AxisValue(const Vec3& axis, const WorldShape& a, const WorldShape& b, float& value)
{
    float minA, maxA, minB, maxB;
    Project(axis, a, minA, maxA);
    Project(axis, b, minB, maxB);
    if (maxB < minA || maxA < minB)
        return false;
    // The joint extent minus both lengths: [0, 2] and [1.5, 3] give 3 - 2 - 1.5 = -0.5. The result
    // grows with the axis length, so only values from unit axes can be compared.
    value = (std::max(maxA, maxB) - std::min(minA, minB)) - (maxA - minA) - (maxB - minB);
    return true;
}

// The face of a box whose world normal points most along dir.
int BestFace(const WorldShape& shape, const Vec3& dir)
{
    // For a unit dir, a normal equal to it scores this much and none can beat it, so the loop may
    // stop early.
    const float target = dir.LengthSquared();
    float best = -FLT_MAX;
    int index = 0;
    for (int i = 0; i < 6; ++i)
    {
        const float d = Dot3(shape.normals[i].XYZ(), dir);
        if (d > best)
        {
            best = d;
            index = i;
        }
        if (d == target)
            break;
    }
    return index;
}

// Keeps the part of the polygon behind the plane (p - point) . normal <= 0.
void ClipPolygon(std::vector<Vec3>& poly, const Vec3& point, Vec3 normal, std::vector<Vec3>& scratch)
{
    if (normal.Length() > SmallLength)
        normal.Normalize();
    scratch.clear();
    const std::size_t n = poly.size();
    for (std::size_t k = 0; k < n; ++k)
    {
        const Vec3& cur = poly[k];
        const Vec3& prev = poly[(k + n - 1) % n];
        const float dc = Dot3(cur - point, normal);
        const float dp = Dot3(prev - point, normal);
        const bool curIn = dc <= 0.0f;
        const bool prevIn = dp <= 0.0f;
        if (curIn != prevIn)
        {
            // One distance is above zero and the other is not, so the divisor cannot be zero: dp =
            // 1 and dc = -3 put the crossing a quarter of the way from prev to cur. Pushing it
            // before cur keeps the corners in order.
            const float t = dp / (dp - dc);
            scratch.push_back(prev + (cur - prev) * t);
        }
        if (curIn)
            scratch.push_back(cur);
    }
    poly.swap(scratch);
}

std::vector<Vec3> FacePolygon(const WorldShape& shape, const BoxShape& box, int face)
{
    std::vector<Vec3> poly;
    poly.reserve(8);
    for (int k = 0; k < 4; ++k)
        poly.push_back(shape.corners[box.faces[face][k]].XYZ());
    return poly;
}

// Only opposite faces share no corner (0 has 1, 2, 6, 5 and 3 has 3, 0, 4, 7), so apart from the
// face itself this picks its four sides.
bool SharesCorner(const BoxShape& box, int f, int g)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (box.faces[f][i] == box.faces[g][j])
                return true;
    return false;
}

Vec3 RelativeVelocity(const SolverBody& a, const SolverBody& b, const Vec3& rA, const Vec3& rB)
{
    const Vec3 vA = *a.velocity + Cross3(*a.angular, rA);
    const Vec3 vB = *b.velocity + Cross3(*b.angular, rB);
    return vB - vA;
}

// Pushes b along p and a against it, so a positive normal impulse parts the bodies only if the
// normal points from a to b.
void Apply(SolverBody& a, SolverBody& b, const Vec3& p, const Vec3& rA, const Vec3& rB)
{
    if (a.movable)
    {
        *a.velocity -= p * a.invMass;
        if (a.rotates)
            *a.angular -= a.invInertia * Cross3(rA, p);
    }
    if (b.movable)
    {
        *b.velocity += p * b.invMass;
        if (b.rotates)
            *b.angular += b.invInertia * Cross3(rB, p);
    }
}

float EffectiveMass(const SolverBody& a, const SolverBody& b, const Vec3& rA, const Vec3& rB, const Vec3& d)
{
    const Vec3 ca = Cross3(rA, d);
    const Vec3 cb = Cross3(rB, d);
    // Two bodies of mass 2 with zero levers give k = 0.5 + 0.5 and a result of 1. The movable and
    // rotates flags are not read, so a body that Apply holds still needs zero inverses for the
    // result to match.
    const float k = a.invMass + b.invMass + Dot3(ca, a.invInertia * ca) + Dot3(cb, b.invInertia * cb);
    return k != 0.0f ? 1.0f / k : 0.0f;
}
} // namespace

void ComputeTangents(const Vec3& n, Vec3& t1, Vec3& t2)
{
    // For a unit n, either x is at least 1/sqrt(3) in size or y and z hold most of the length, so
    // the chosen t1 cannot vanish. n = (0, 1, 0) gives t1 = (0, 0, -1) and t2 = (-1, 0, 0).
    if (std::fabs(n.x) >= 0.57735026f)
        t1 = Vec3(n.y, -n.x, 0.0f);
    else
        t1 = Vec3(0.0f, n.z, -n.y);
    if (t1.Length() > SmallLength)
        t1.Normalize();
    else
        t1 = Vec3();
    t2 = Cross3(n, t1);
}

// On false, info is left as it was; on true, the contact list can still be empty. When swapped is
// set, b supplied the reference face and the normal points from b to a, so the solver has to take
// b as its first body.
bool TestBoxes(const BoxView& a, const BoxView& b, CollisionInfo& info, bool& swapped)
{
    swapped = false;
    const WorldShape& sa = *a.shape;
    const WorldShape& sb = *b.shape;

    float bestFace = -FLT_MAX;
    int faceIndex = 0;
    for (int i = 0; i < 12; ++i)
    {
        const Vec3 axis = i < 6 ? sa.normals[i].XYZ() : sb.normals[i - 6].XYZ();
        float value;
        if (!AxisValue(axis, sa, sb, value))
            return false;
        // Values are zero or below, so the largest marks the least overlap. A tie keeps the
        // earlier axis, which favours a's faces.
        if (value > bestFace)
        {
            bestFace = value;
            faceIndex = i;
        }
    }

    // Nearly parallel boxes: edge axes would be degenerate and add nothing.
    // The test uses the world boxes' own axes, which are the entities'
    // rotations except for a box kept upright whatever its entity's turn.
    bool aligned = false;
    // With one axis shared, the boxes differ only by a turn about it, and the edge cross products
    // lie along face normals already tested.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(Dot3(sa.normals[i].XYZ(), sb.normals[j].XYZ())) + 1e-6f >= 1.0f)
                aligned = true;

    float bestEdge = -FLT_MAX;
    int edgeIndex = -1;
    Vec3 edgeAxis;
    if (!aligned)
    {
        for (int i = 0; i < 3; ++i)
        {
            for (int j = 0; j < 3; ++j)
            {
                Vec3 axis = Cross3(sa.edges[i].XYZ(), sb.edges[j].XYZ());
                float value;
                if (!AxisValue(axis, sa, sb, value))
                    return false;
                // Parallel edges give no axis; its value of 0 would beat
                // every real overlap and leave the manifold without a normal.
                const float len = axis.Length();
                if (len == 0.0f)
                    continue;
                axis = axis / len;
                // Brings the value to unit length like the face values: -0.1 on an axis of length
                // 0.5 is an overlap of 0.2.
                value /= len;
                if (value > bestEdge)
                {
                    bestEdge = value;
                    edgeIndex = 12 + 3 * i + j;
                    edgeAxis = axis;
                }
            }
        }
    }

    const Vec3 between = b.position - a.position;
    std::vector<Vec3> scratch;
    info.contacts.clear();

    // Near ties go to the face case, which can give several points: with both at -0.1, -0.095 is
    // not above -0.09. An edge at -0.1 beats a face at -0.2, as -0.095 is above -0.19.
    if (edgeIndex >= 0 && double(bestEdge) * 0.95 > double(bestFace) + 0.01)
    {
        Vec3 n = edgeAxis;
        if (Dot3(between, n) < 0.0f)
            n = -n;
        info.normal = n;
        info.separation = bestEdge;
        const int incident = BestFace(sb, -n);
        const int reference = BestFace(sa, n);
        std::vector<Vec3> poly = FacePolygon(sb, *b.box, incident);
        ClipPolygon(poly, sa.corners[a.box->faces[reference][0]].XYZ(), sa.normals[reference].XYZ(), scratch);
        if (!poly.empty())
        {
            Vec3 sum;
            for (const Vec3& p : poly)
                sum += p;
            ContactPoint cp;
            cp.position = sum / float(poly.size());
            cp.separation = bestEdge;
            cp.featureId = edgeIndex;
            info.contacts.push_back(cp);
        }
    }
    else
    {
        Vec3 n = faceIndex < 6 ? sa.normals[faceIndex].XYZ() : sb.normals[faceIndex - 6].XYZ();
        if (Dot3(between, n) < 0.0f)
            n = -n;
        const BoxView* ra = &a;
        const BoxView* rb = &b;
        if (faceIndex >= 6)
        {
            std::swap(ra, rb);
            n = -n;
            swapped = true;
        }
        const WorldShape& refShape = *ra->shape;
        const WorldShape& incShape = *rb->shape;
        info.normal = n;
        info.separation = bestFace;

        const int incident = BestFace(incShape, -n);
        const int reference = BestFace(refShape, n);
        std::vector<Vec3> poly = FacePolygon(incShape, *rb->box, incident);
        // Trims the incident face to the area over the reference face by cutting along its four
        // sides.
        for (int f = 0; f < 6 && !poly.empty(); ++f)
        {
            if (f == reference || !SharesCorner(*ra->box, f, reference))
                continue;
            ClipPolygon(poly, refShape.corners[ra->box->faces[f][0]].XYZ(), refShape.normals[f].XYZ(), scratch);
        }
        const Vec3 refPoint = refShape.corners[ra->box->faces[reference][0]].XYZ();
        const Vec3 refNormal = refShape.normals[reference].XYZ();
        for (const Vec3& p : poly)
        {
            // Points above the reference face do not touch it. Those kept carry the overlap of the
            // whole pair, not a depth of their own.
            if (Dot3(p - refPoint, refNormal) <= 0.0f)
            {
                ContactPoint cp;
                cp.position = p;
                cp.separation = bestFace;
                cp.featureId = faceIndex;
                info.contacts.push_back(cp);
            }
        }
    }

    ComputeTangents(info.normal, info.tangent1, info.tangent2);
    return true;
}

// Narrows [enter, exit] by one pair of planes per axis: x from 4 to 6 and y from 3 to 5 leave 4 to
// 5, and an empty range is a miss. enter counts in lengths of direction and is written even on
// false.
bool RayBox(const Vec3& origin, const Vec3& direction, const Vec3& boxMin, const Vec3& boxMax, float& enter)
{
    enter = 0.0f;
    float exit = FLT_MAX;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float o = origin[axis];
        const float d = direction[axis];
        const float lo = boxMin[axis];
        const float hi = boxMax[axis];
        if (std::fabs(d) < 1e-8f)
        {
            // A ray parallel to these planes never crosses them, so it has to start strictly
            // between them.
            if (!(lo < o && o < hi))
                return false;
            continue;
        }
        float t1 = (lo - o) / d;
        float t2 = (hi - o) / d;
        if (t1 > t2)
            std::swap(t1, t2);
        if (axis == 0)
        {
            if (t2 < 0.0f || t1 > FLT_MAX)
                return false;
            enter = std::max(t1, 0.0f);
            exit = std::min(t2, FLT_MAX);
        }
        else
        {
            if (enter > t2 || exit < t1)
                return false;
            enter = std::max(t1, enter);
            exit = std::min(t2, exit);
        }
    }
    // Starting inside or on the box is not a hit.
    return enter > 0.0f;
}

// The bias ignores 0.05 of overlap and aims to remove 30 percent of the rest per step: separation
// -0.15 and dt 0.02 give 15 * 0.10 = 1.5. The levers must be set beforehand, as TestBoxes does not
// write them.
void PreStep(CollisionInfo& info, SolverBody& a, SolverBody& b, float dt, bool applyImpulses)
{
    const Vec3& n = info.normal;
    for (ContactPoint& cp : info.contacts)
    {
        const Vec3& rA = cp.leverA;
        const Vec3& rB = cp.leverB;
        cp.normalMass = EffectiveMass(a, b, rA, rB, n);
        cp.tangentMass[0] = EffectiveMass(a, b, rA, rB, info.tangent1);
        cp.tangentMass[1] = EffectiveMass(a, b, rA, rB, info.tangent2);

        // A zero step (time scale 0, first frame) must not turn the bias into NaN.
        cp.bias = dt > 0.0f ? -0.3f / dt * std::min(cp.separation + 0.05f, 0.0f) : 0.0f;

        // Applies the impulse totals already stored in the contact, from which ApplyImpulses goes
        // on; the closing speed below is read with them in effect.
        if (applyImpulses)
        {
            const Vec3 p =
                n * cp.normalImpulse + info.tangent1 * cp.tangentImpulse[0] + info.tangent2 * cp.tangentImpulse[1];
            Apply(a, b, p, rA, rB);
        }

        const float vn = Dot3(RelativeVelocity(a, b, rA, rB), n);
        // Slower contacts get no bounce, which lets resting bodies settle. Restitution 0.5 and vn
        // = -4 add 2.
        if (vn < -1.0f)
            cp.bias += -info.restitution * vn;
    }
}

void ApplyImpulses(CollisionInfo& info, SolverBody& a, SolverBody& b)
{
    const Vec3& n = info.normal;
    const Vec3* tangents[2] = {&info.tangent1, &info.tangent2};
    for (ContactPoint& cp : info.contacts)
    {
        const Vec3& rA = cp.leverA;
        const Vec3& rB = cp.leverB;

        const Vec3 dv = RelativeVelocity(a, b, rA, rB);
        // Friction is bounded by the normal impulse built up so far, so it is zero while that is
        // zero. std::clamp needs limit >= 0, which the clamp of the normal total below upholds for
        // friction >= 0.
        const float limit = info.friction * cp.normalImpulse;
        for (int k = 0; k < 2; ++k)
        {
            const Vec3& t = *tangents[k];
            const float old = cp.tangentImpulse[k];
            const float updated = std::clamp(old - Dot3(dv, t) * cp.tangentMass[k], -limit, limit);
            Apply(a, b, t * (updated - old), rA, rB);
            cp.tangentImpulse[k] = updated;
        }

        const float vn = Dot3(RelativeVelocity(a, b, rA, rB), n);
        const float old = cp.normalImpulse;
        // Clamping the total rather than the change lets a pass take back impulse given earlier:
        // an old total of 2 and a change of -3 end at 0, and -2 is applied.
        const float updated = std::max(0.0f, old + (cp.bias - vn) * cp.normalMass);
        Apply(a, b, n * (updated - old), rA, rB);
        cp.normalImpulse = updated;
    }
}
} // namespace Collision
