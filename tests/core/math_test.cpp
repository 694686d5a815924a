/*
 * Pins down the conventions of the vector, matrix and quaternion code with small hand-computed
 * cases: row-major storage, column vectors, Euler angles in degrees with X applied before Y, and a
 * view that looks along negative Z. Rotations and transforms are largely judged by their effect: a
 * known point goes through Apply and the result is compared by ExpectVec within a tolerance.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "Engine/Core/Math.h"

namespace
{
constexpr float kTol = 1e-5f;

void ExpectVec(const Vec3& a, const Vec3& b, float tol = kTol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The point gets w = 1 so that translation counts. The resulting w is dropped without a divide, so
// this suits affine and orthographic matrices but not a perspective one.
Vec3 Apply(const Mat4& m, const Vec3& p)
{
    const Vec4 r = m * Vec4(p, 1.0f);
    return {r.x, r.y, r.z};
}
} // namespace

TEST(Math, NormalizeTable)
{
    struct Case
    {
        Vec3 in;
        Vec3 out;
    };
    // Lengths up to and including 1.1920929e-7 give the zero vector instead of a division by
    // almost nothing. {3, 0, 4} has length 5, hence {0.6, 0, 0.8}.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{1e-8f, 0, 0}, {0, 0, 0}},
        {{1.1920929e-7f, 0, 0}, {0, 0, 0}}, // exactly the threshold: still zero
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0, -2, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases)
    {
        const Vec3 copy = c.in;
        ExpectVec(Normalize(c.in), c.out);
        EXPECT_EQ(copy, c.in); // the free function leaves its argument alone
        Vec3 inPlace = c.in;
        inPlace.Normalize();
        ExpectVec(inPlace, c.out);
    }
}

TEST(Math, StorageAndProductOrder)
{
    const Mat4 t = Mat4::Translation(Vec3(1, 2, 3));
    EXPECT_EQ(t.m[3], 1.0f);
    EXPECT_EQ(t.m[7], 2.0f);
    EXPECT_EQ(t.m[11], 3.0f);
    const Vec4 p = t * Vec4(0, 0, 0, 1);
    EXPECT_EQ(p, Vec4(1, 2, 3, 1));

    // A * B applies B first: scale then translate.
    const Mat4 ts = t * Mat4::Scale(2, 2, 2);
    // {1, 1, 1} doubles to {2, 2, 2} and moves to {3, 4, 5}. In the other order it moves to {2, 3,
    // 4} and doubles to {4, 6, 8}.
    ExpectVec(Apply(ts, {1, 1, 1}), {3, 4, 5});
    const Mat4 st = Mat4::Scale(2, 2, 2) * t;
    ExpectVec(Apply(st, {1, 1, 1}), {4, 6, 8});

    const Mat3 r(0, -1, 0, 1, 0, 0, 0, 0, 1); // 90 degrees about Z
    const Mat4 rt = Mat4::FromRotationAndTranslation(r, {5, 6, 7});
    ExpectVec(Apply(rt, {1, 0, 0}), {5, 7, 7});
    EXPECT_EQ(rt.m[15], 1.0f);
    EXPECT_EQ(rt.m[12], 0.0f);

    const Mat3 twice = r.Multiply(r);
    ExpectVec(twice * Vec3(1, 0, 0), {-1, 0, 0});
    EXPECT_EQ(rt.Transposed().m[3], rt.m[12]);
    EXPECT_EQ(rt.Transposed().m[12], rt.m[3]);
}

TEST(Math, EulerRotationsTurnAxes)
{
    struct Case
    {
        Vec3 euler;
        Vec3 in;
        Vec3 out;
    };
    // In the last row the X turn takes Y to Z and the Y turn takes Z to X; the reverse order would
    // end at Z.
    const Case cases[] = {
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        // X first, then Y about the world axis.
        {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases)
    {
        const Mat4 m = Quat::FromEuler(c.euler).ToMatrix();
        ExpectVec(Apply(m, c.in), c.out);
    }
}

TEST(Math, EulerRoundTrip)
{
    const Vec3 cases[] = {{10, 20, 30}, {-45, 60, 170}, {0, -89, 0}, {179, 5, -179}, {0, 0, 0}};
    for (const Vec3& e : cases)
        ExpectVec(Quat::FromEuler(e).ToEuler(), e, 2e-3f);
    // Y beyond 90 folds back into -90..90 with the same rotation.
    ExpectVec(Quat::FromEuler({0, 120, 0}).ToEuler(), {180, 60, 180}, 2e-3f);
}

TEST(Math, QuaternionMatrixRoundTripAllBranches)
{
    // Rotations whose matrices take each branch of the conversion.
    const Vec3 cases[] = {{10, 20, 30}, {180, 0, 0}, {0, 180, 0}, {0, 0, 180}, {170, 10, 5}};
    for (const Vec3& e : cases)
    {
        const Quat q = Quat::FromEuler(e);
        const Quat back = Quat::FromMatrix(q.ToMatrix());
        // q and -q are the same rotation, so a dot product of -1 counts as a match. The half turns
        // have w near zero, where a conversion that divides by w would break down.
        EXPECT_NEAR(std::fabs(q.Dot(back)), 1.0f, 1e-5f);
    }
}

TEST(Math, LookAtAndOrtho)
{
    const Mat4 v = Mat4::LookAt({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
    ExpectVec(Apply(v, {0, 0, 5}), {0, 0, 0});
    ExpectVec(Apply(v, {0, 0, 0}), {0, 0, -5});

    // Near and far are distances ahead of the eye: near 1 is z = -1 and maps to -1, far 10 is z =
    // -10 and maps to 1.
    const Mat4 o = Mat4::Ortho(-1, 1, -1, 1, 1, 10);
    EXPECT_NEAR(Apply(o, {0, 0, -1}).z, -1.0f, kTol);
    EXPECT_NEAR(Apply(o, {0, 0, -10}).z, 1.0f, kTol);
    ExpectVec(Apply(o, {1, -1, -1}), {1, -1, -1});
}

TEST(Math, InverseUndoesTransform)
{
    // The uneven scale keeps a mere transpose of the upper 3x3 from passing as its inverse.
    const Mat4 m = Mat4::Translation({1, -2, 3}) * Quat::FromEuler({30, 45, 60}).ToMatrix() * Mat4::Scale(2, 3, 0.5f);
    const Mat4 id = m * m.Inverse();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(id.m[i], Mat4().m[i], 1e-5f) << i;
}

TEST(Math, Slerp)
{
    const Quat a = Quat::FromEuler({0, 0, 0});
    const Quat b = Quat::FromEuler({0, 0, 90});
    const Quat mid = Quat::Slerp(a, b, 0.5f);
    ExpectVec(mid.ToEuler(), {0, 0, 45}, 1e-3f);

    // q and -q describe the same rotation: every t gives q.
    for (float t : {0.0f, 0.3f, 1.0f})
    {
        // The two ends have a dot product of -1, so one must be negated before blending; a plain
        // blend at t = 0.5 would sum to zero.
        const Quat r = Quat::Slerp(b, -b, t);
        EXPECT_NEAR(r.Dot(b), 1.0f, 1e-5f);
    }
    // Nearly equal: linear blend, normalised.
    const Quat c = Quat::FromEuler({0, 0, 0.1f});
    EXPECT_NEAR(Quat::Slerp(a, c, 0.5f).Length(), 1.0f, 1e-6f);
}

TEST(Math, FromTo)
{
    const Quat q = Quat::FromTo({1, 0, 0}, {0, 1, 0});
    EXPECT_NEAR(q.w, 0.70711f, 1e-5f);
    EXPECT_NEAR(q.z, 0.70711f, 1e-5f);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);

    struct Case
    {
        Vec3 from, to, axis;
    };
    // Opposite vectors have a zero cross product, so the axis of the half turn has to be chosen.
    // The first expected axis equals Z cross from; in the second case that is zero, and the axis
    // equals X cross from, {0, -1, 0}.
    const Case opposite[] = {
        {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, -1}, {0, -1, 0}}, // first axis too short: falls back
    };
    for (const Case& c : opposite)
    {
        const Quat h = Quat::FromTo(c.from, c.to);
        EXPECT_NEAR(h.w, -4.371139e-8f, 1e-9f); // cos of the float nearest pi/2
        ExpectVec({h.x, h.y, h.z}, c.axis);
        ExpectVec(Apply(h.ToMatrix(), c.from), c.to);
    }
}

TEST(Math, IntegrateAndBasis)
{
    Quat q;
    // 90 degrees per second about Z in small steps approaches a quarter turn.
    for (int i = 0; i < 1000; ++i)
        q.Integrate({0, 0, Math::Pi / 2}, 0.001f);
    EXPECT_NEAR(q.Length(), 1.0f, 1e-5f);
    // The 1000 steps add up to one second. Integrate takes radians per second, while ToEuler
    // answers in degrees.
    ExpectVec(q.ToEuler(), {0, 0, 90}, 0.1f);

    // Normals along an axis matter because a helper axis parallel to n would give a zero cross
    // product.
    const Vec3 normals[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, Normalize({1, 2, 3})};
    for (const Vec3& n : normals)
    {
        Vec3 u, v;
        ComputeOrthonormalBasis(n, u, v);
        EXPECT_NEAR(u.Length(), 1.0f, kTol);
        EXPECT_NEAR(v.Length(), 1.0f, kTol);
        EXPECT_NEAR(u.Dot(n), 0.0f, kTol);
        EXPECT_NEAR(v.Dot(n), 0.0f, kTol);
        EXPECT_NEAR(u.Dot(v), 0.0f, kTol);
    }
}

TEST(Math, Vec4LerpAndAssign)
{
    const Vec4 a(0, 0, 0, 1), b(1, 2, 4, 0);
    EXPECT_EQ(Lerp(a, b, 0.5f), Vec4(0.5f, 1, 2, 0.5f));
    EXPECT_EQ(Vec4::Lerp(a, b, 2.0f), Vec4(2, 4, 8, -1)); // t is not clamped
    Vec4 c = a;
    // Assigning through the reference makes c its own source, which must leave the four components
    // unchanged.
    Vec4& self = c;
    c = self;
    EXPECT_EQ(c, a);
}
