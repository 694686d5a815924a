// Narrow phase, ray slab test and impulse maths on plain boxes and bodies.
#include <cmath>
#include <gtest/gtest.h>

#include "Engine/Physics/Collision.h"

namespace
{
struct TestBox
{
    WorldShape world;
    Collision::BoxView view;
};

const BoxShape& UnitBox()
{
    static BoxShape box = [] {
        BoxShape b;
        b.Build();
        return b;
    }();
    return box;
}

// Turns the unit box by Euler angles in degrees, scales it to size and moves it to centre.
// Expected values can be read off that geometry, such as half a diagonal, 0.707, for a cube turned
// by 45.
TestBox MakeBox(const Vec3& centre, const Vec3& size, const Vec3& euler = Vec3())
{
    TestBox t;
    const Mat4 r = Quat::FromEuler(euler).ToMatrix();
    BuildWorldShape(UnitBox(), r, centre, size, t.world);
    t.view.shape = &t.world;
    t.view.box = &UnitBox();
    t.view.position = centre;
    return t;
}

void ExpectVec(const Vec3& v, const Vec3& e, float tol = 1e-4f)
{
    EXPECT_NEAR(v.x, e.x, tol);
    EXPECT_NEAR(v.y, e.y, tol);
    EXPECT_NEAR(v.z, e.z, tol);
}
} // namespace

TEST(BoxTest, FaceContactAlongX)
{
    TestBox a = MakeBox({0, 0, 0}, {1, 1, 1});
    TestBox b = MakeBox({0.9f, 0, 0}, {1, 1, 1});
    CollisionInfo info;
    bool swapped = true;
    ASSERT_TRUE(Collision::TestBoxes(a.view, b.view, info, swapped));
    EXPECT_FALSE(swapped);
    ExpectVec(info.normal, {1, 0, 0});
    // Negative means overlap: 0.9 between the centres less two half widths of 0.5.
    EXPECT_NEAR(info.separation, -0.1f, 1e-5f);
    ASSERT_EQ(info.contacts.size(), 4u);
    for (const ContactPoint& cp : info.contacts)
    {
        // Feature ids number A's six faces from 0, B's from 6 and edge pairs from 12; 0 is A's +x
        // face.
        EXPECT_EQ(cp.featureId, 0);
        EXPECT_NEAR(cp.position.x, 0.4f, 1e-5f); // B's left face, inside A
        EXPECT_NEAR(std::fabs(cp.position.y), 0.5f, 1e-5f);
        EXPECT_NEAR(std::fabs(cp.position.z), 0.5f, 1e-5f);
    }
    // Normal orientation follows B - A.
    ASSERT_TRUE(Collision::TestBoxes(b.view, a.view, info, swapped));
    ExpectVec(info.normal, {-1, 0, 0});
}

TEST(BoxTest, SeparatedAndTouchingBoxes)
{
    struct Case
    {
        Vec3 offset;
        Vec3 euler;
        bool hit;
    };
    const Case cases[] = {
        {{1.01f, 0, 0}, {}, false},
        {{0, 1.2f, 0}, {}, false},
        {{0, 0, 1.0f}, {}, true},         // faces just touching still overlap on every axis
        {{1.1f, 0, 0}, {0, 45, 0}, true}, // the turned corner reaches in to 1.1 - 0.707
        {{1.3f, 1.3f, 0}, {0, 0, 0}, false},
    };
    for (const Case& c : cases)
    {
        TestBox a = MakeBox({}, {1, 1, 1});
        TestBox b = MakeBox(c.offset, {1, 1, 1}, c.euler);
        CollisionInfo info;
        bool swapped;
        EXPECT_EQ(Collision::TestBoxes(a.view, b.view, info, swapped), c.hit)
            << c.offset.x << "," << c.offset.y << "," << c.offset.z;
    }
}

TEST(BoxTest, ReferenceFaceOnBSwapsTheManifold)
{
    // A small box turned on its edge rests in a wide floor: the floor's top
    // face (B's) is the reference, so the manifold swaps to keep it as A.
    TestBox small = MakeBox({0, 0.6f, 0}, {1, 1, 1}, {0, 0, 45});
    // Its top face is at y = 0. The small box's lowest edge is at 0.6 - 0.707 = -0.107, the depth
    // that separation and contact points must show.
    TestBox floor = MakeBox({0, -0.5f, 0}, {10, 1, 10});
    CollisionInfo info;
    bool swapped = false;
    ASSERT_TRUE(Collision::TestBoxes(small.view, floor.view, info, swapped));
    EXPECT_TRUE(swapped);
    // From the new A (floor) towards the new B (small box): up.
    ExpectVec(info.normal, {0, 1, 0});
    EXPECT_NEAR(info.separation, 0.6f - 0.70710678f, 1e-4f);
    ASSERT_FALSE(info.contacts.empty());
    for (const ContactPoint& cp : info.contacts)
    {
        EXPECT_NEAR(cp.position.y, 0.6f - 0.70710678f, 1e-4f);
        // 6 + 1: the id still counts from the second argument, although the manifold has swapped
        // the two.
        EXPECT_EQ(cp.featureId, 7); // B's +y normal
    }
}

TEST(BoxTest, CrossedEdgesGiveOneEdgeContact)
{
    // Two bars crossing at right angles, each turned 45 degrees about its own
    // long axis, touch edge to edge.
    TestBox a = MakeBox({0, 0, 0}, {4, 1, 1}, {45, 0, 0});
    // Half diagonals of 0.707 add up to 1.414 over a distance of 1.35, so the overlap along y is
    // 0.064. That axis is the cross product of the two long edges, and no face axis shows less
    // overlap.
    TestBox b = MakeBox({0, 1.35f, 0}, {1, 1, 4}, {0, 0, 45});
    CollisionInfo info;
    bool swapped;
    ASSERT_TRUE(Collision::TestBoxes(a.view, b.view, info, swapped));
    EXPECT_FALSE(swapped);
    ASSERT_EQ(info.contacts.size(), 1u);
    EXPECT_GE(info.contacts[0].featureId, 12);
    ExpectVec(info.normal, {0, 1, 0}, 1e-3f);
    EXPECT_NEAR(info.separation, 1.35f - 2 * 0.70710678f, 1e-3f);
}

TEST(BoxTest, AlignedBoxesUseFaceAxesOnly)
{
    // 90 degrees apart: axes parallel, so no edge axis may win.
    TestBox a = MakeBox({0, 0, 0}, {2, 1, 1}, {0, 90, 0});
    // Overlap is 0.05 along y, far less than along x or z, so y must win. Parallel edges have a
    // cross product close to zero, which gives no usable direction and must not pass for the best
    // axis.
    TestBox b = MakeBox({0.3f, 0.95f, 0.2f}, {1, 1, 1}, {90, 0, 0});
    CollisionInfo info;
    bool swapped;
    ASSERT_TRUE(Collision::TestBoxes(a.view, b.view, info, swapped));
    EXPECT_LT(info.contacts.front().featureId, 12);
    ExpectVec(info.normal, {0, 1, 0}, 1e-4f);
}

TEST(BoxTest, TangentsArePerpendicularUnitVectors)
{
    // Axis-aligned and slanted normals are both covered, because a tangent built by crossing with
    // a fixed axis collapses when the normal lies along it.
    const Vec3 normals[] = {
        {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, Normalize(Vec3(1, 1, 1)), Normalize(Vec3(-0.2f, 0.1f, 0.9f))};
    for (const Vec3& n : normals)
    {
        Vec3 t1, t2;
        Collision::ComputeTangents(n, t1, t2);
        EXPECT_NEAR(t1.Length(), 1.0f, 1e-5f);
        EXPECT_NEAR(t2.Length(), 1.0f, 1e-5f);
        EXPECT_NEAR(Dot(t1, n), 0.0f, 1e-5f);
        EXPECT_NEAR(Dot(t2, n), 0.0f, 1e-5f);
        EXPECT_NEAR(Dot(t1, t2), 0.0f, 1e-5f);
    }
}

TEST(RayBoxTest, SlabCases)
{
    struct Case
    {
        Vec3 origin;
        Vec3 dir;
        bool hit;
        float distance;
    };
    const Vec3 lo(-0.5f, -0.5f, -0.5f), hi(0.5f, 0.5f, 0.5f);
    // The entry point must lie ahead of the origin, so starting inside or on the surface is a
    // miss. The diagonal row enters at the edge (-0.5, -0.5) after 2.5 * sqrt(2) = 3.54. In the
    // last row z has only reached -1.95 when the ray leaves x = 0.5, short of the box.
    const Case cases[] = {
        {{0, 0, -5}, {0, 0, 1}, true, 4.5f},
        {{0, 0, 5}, {0, 0, -1}, true, 4.5f},
        {{0, 0, 0}, {0, 0, 1}, false, 0},     // inside
        {{-0.5f, 0, 0}, {1, 0, 0}, false, 0}, // on the surface
        {{-5, 0.5f, 0}, {1, 0, 0}, false, 0}, // grazing y = 0.5: strict parallel test
        {{-5, 0.49f, 0}, {1, 0, 0}, true, 4.5f},
        {{0, 0, 5}, {0, 0, 1}, false, 0}, // box behind
        {{-3, -3, 0}, Normalize(Vec3(1, 1, 0)), true, 2.5f * std::sqrt(2.0f)},
        {{-3, 0, -3}, Normalize(Vec3(1, 0, 0.3f)), false, 0},
    };
    for (const Case& c : cases)
    {
        float d = -1;
        EXPECT_EQ(Collision::RayBox(c.origin, c.dir, lo, hi, d), c.hit) << c.origin.x << "," << c.origin.y;
        if (c.hit)
        {
            EXPECT_NEAR(d, c.distance, 1e-4f);
        }
    }
}

namespace
{
// Holds velocities and a solver view pointing at them. Copying one would leave the copy's view
// writing to the original, so the tests build theirs in place.
struct Body
{
    Vec3 v, w;
    Collision::SolverBody s;
    explicit Body(Vec3 pos, Vec3 vel = {}, bool movable = true)
    {
        v = vel;
        s.velocity = &v;
        s.angular = &w;
        s.position = pos;
        s.movable = movable;
        s.invMass = movable ? 1.0f : 0.0f;
        // No rotational response, so the levers add nothing and the expected speeds follow from
        // mass 1 alone.
        s.invInertia = Mat3(0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
};

// A contact halfway between A at the origin and B one unit above it, with the normal from A up to
// B. The levers fit those two positions, which the tests use for floor and box.
CollisionInfo OnePoint(float separation, float restitution, float friction)
{
    CollisionInfo info;
    info.normal = {0, 1, 0};
    info.separation = separation;
    info.restitution = restitution;
    info.friction = friction;
    Collision::ComputeTangents(info.normal, info.tangent1, info.tangent2);
    ContactPoint cp;
    cp.position = {0, 0.5f, 0};
    cp.separation = separation;
    cp.leverA = {0, 0.5f, 0};
    cp.leverB = {0, -0.5f, 0};
    info.contacts.push_back(cp);
    return info;
}

// PreStep comes first: it works out the bias and effective mass and applies stored impulses.
// ApplyImpulses then iterates ten times. The final argument true lets the pair respond.
void Solve(CollisionInfo& info, Body& a, Body& b, float dt)
{
    Collision::PreStep(info, a.s, b.s, dt, true);
    for (int i = 0; i < 10; ++i)
        Collision::ApplyImpulses(info, a.s, b.s);
}
} // namespace

TEST(ImpulseTest, BiasPushesOutOnlyBeyondSlop)
{
    struct Case
    {
        float separation;
        float dt;
        float bias;
    };
    // 0.3 of the depth beyond 0.05, turned into a speed: 0.3 * (0.1 - 0.05) * 60 = 0.9. A depth of
    // 0.03 is tolerated.
    const Case cases[] = {
        {-0.1f, 1.0f / 60, 0.3f * 0.05f * 60},
        {-0.03f, 1.0f / 60, 0.0f},
        {-0.1f, 0.0f, 0.0f}, // zero step: no bias, and no NaN
    };
    for (const Case& c : cases)
    {
        Body floor({0, 0, 0}, {}, false), box({0, 1, 0});
        CollisionInfo info = OnePoint(c.separation, 0, 0);
        Collision::PreStep(info, floor.s, box.s, c.dt, true);
        EXPECT_NEAR(info.contacts[0].bias, c.bias, 1e-4f);
        EXPECT_FLOAT_EQ(info.contacts[0].normalMass, 1.0f); // one movable unit mass
        EXPECT_TRUE(std::isfinite(info.contacts[0].bias));
    }
}

TEST(ImpulseTest, RestitutionAndFriction)
{
    struct Case
    {
        Vec3 velocity;
        float restitution;
        float friction;
        Vec3 expected;
    };
    // Friction is capped by mu times the normal impulse. Stopping 1 unit/s at mass 1 takes an
    // impulse of 1, so mu = 0.5 can remove up to 0.5: 3 becomes 2.5, and 0.2 ends at 0.
    const Case cases[] = {
        {{0, -0.9f, 0}, 0.5f, 0.0f, {0, 0, 0}},     // below 1 unit/s: no bounce
        {{0, -1.1f, 0}, 0.5f, 0.0f, {0, 0.55f, 0}}, // bounces at e * speed
        {{0, -2.0f, 0}, 1.0f, 0.0f, {0, 2.0f, 0}},  {{0, -2.0f, 0}, 0.0f, 0.0f, {0, 0, 0}},
        {{3, -1.0f, 0}, 0.0f, 0.5f, {2.5f, 0, 0}}, // friction limited by mu * normal impulse
        {{0.2f, -1.0f, 0}, 0.0f, 0.5f, {0, 0, 0}}, // small slide stopped
    };
    for (const Case& c : cases)
    {
        Body floor({0, 0, 0}, {}, false), box({0, 1, 0}, c.velocity);
        // The depth of 0.01 is within the slop, so no bias adds to the bounce.
        CollisionInfo info = OnePoint(-0.01f, c.restitution, c.friction);
        Solve(info, floor, box, 1.0f / 60);
        EXPECT_NEAR(box.v.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(box.v.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(box.v.z, c.expected.z, 1e-4f);
        EXPECT_EQ(floor.v, Vec3()); // immovable side never written
    }
}

TEST(ImpulseTest, WarmStartImpulseIsAppliedBeforeIterating)
{
    Body floor({0, 0, 0}, {}, false), box({0, 1, 0});
    CollisionInfo info = OnePoint(-0.01f, 0, 0);
    info.contacts[0].normalImpulse = 0.25f;
    // PreStep alone, so the speed can only come from the stored impulse: 0.25 at mass 1.
    Collision::PreStep(info, floor.s, box.s, 1.0f / 60, true);
    EXPECT_NEAR(box.v.y, 0.25f, 1e-6f);
    // Ghost or body-less pairs do not move anything.
    Body box2({0, 1, 0});
    CollisionInfo ghost = OnePoint(-0.01f, 0, 0);
    ghost.contacts[0].normalImpulse = 0.25f;
    Collision::PreStep(ghost, floor.s, box2.s, 1.0f / 60, false);
    EXPECT_EQ(box2.v, Vec3());
}

TEST(BoxTest, FacesLieOnTheirNormalsPlanes)
{
    const BoxShape& box = UnitBox();
    for (int f = 0; f < 6; ++f)
    {
        // Normals are directions with w = 0 and corners are points with w = 1, so a translation
        // moves the corners alone. A dot product of +0.5 also shows that the normals point
        // outwards.
        const Vec3 n = box.normals[f].XYZ();
        EXPECT_EQ(box.normals[f].w, 0.0f);
        for (int k = 0; k < 4; ++k)
        {
            const Vec4& c = box.corners[box.faces[f][k]];
            EXPECT_EQ(c.w, 1.0f);
            EXPECT_FLOAT_EQ(n.Dot(c.XYZ()), 0.5f) << "face " << f << " corner " << k;
        }
    }
}
