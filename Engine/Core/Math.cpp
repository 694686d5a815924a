/*
 * Implements the float vector, matrix and quaternion arithmetic declared in the header. Nothing
 * here keeps state: apart from Vec3::Normalize and Quat::Integrate, which change their object,
 * results are returned or written to reference parameters. The free vector functions forward to
 * the members or build on them, so both forms give the same values. FromEuler, ToEuler, FromMatrix
 * and ToMatrix share one rotation convention, and a sign changed in one of them breaks the round
 * trip through the others.
 */
#include "Engine/Core/Math.h"

#include <algorithm>
#include <cmath>

// Trigonometry is evaluated in double precision and rounded back to float.
namespace
{
float Sqrt(float v)
{
    return static_cast<float>(std::sqrt(static_cast<double>(v)));
}
float Sin(float v)
{
    return static_cast<float>(std::sin(static_cast<double>(v)));
}
float Cos(float v)
{
    return static_cast<float>(std::cos(static_cast<double>(v)));
}
float Acos(float v)
{
    return static_cast<float>(std::acos(static_cast<double>(v)));
}
float Asin(float v)
{
    return static_cast<float>(std::asin(static_cast<double>(v)));
}
float Atan2(float a, float b)
{
    return static_cast<float>(std::atan2(static_cast<double>(a), static_cast<double>(b)));
}

// Divides by the length unless it is exactly 1 or exactly 0.
Quat Renormalised(const Quat& q)
{
    const float len = q.Length();
    // A zero quaternion is returned as it is, because dividing it by its length would fill it with
    // NaN.
    if (len != 1.0f && len != 0.0f)
        return {q.w / len, q.x / len, q.y / len, q.z / len};
    return q;
}
} // namespace

float Vec2::Length() const
{
    return Sqrt(x * x + y * y);
}
float Vec3::Length() const
{
    return Sqrt(x * x + y * y + z * z);
}

void Vec3::Normalize()
{
    const float len = Length();
    // A NaN length fails this comparison too, so such a vector also becomes zero instead of
    // spreading NaN.
    if (len > Math::Epsilon)
    {
        x /= len;
        y /= len;
        z /= len;
    }
    else
    {
        x = y = z = 0.0f;
    }
}

Vec4 Vec4::Lerp(const Vec4& a, const Vec4& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

float Dot(const Vec2& a, const Vec2& b)
{
    return a.Dot(b);
}
float Dot(const Vec3& a, const Vec3& b)
{
    return a.Dot(b);
}
float Dot(const Vec4& a, const Vec4& b)
{
    return a.Dot(b);
}
Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return a.Cross(b);
}
float Length(const Vec2& v)
{
    return v.Length();
}
float Length(const Vec3& v)
{
    return v.Length();
}
float Distance(const Vec3& a, const Vec3& b)
{
    return (a - b).Length();
}

Vec3 Normalize(const Vec3& v)
{
    Vec3 r = v;
    r.Normalize();
    return r;
}

Vec2 Normalize(const Vec2& v)
{
    const float len = v.Length();
    if (len > Math::Epsilon)
        return {v.x / len, v.y / len};
    return {};
}

Vec4 Lerp(const Vec4& a, const Vec4& b, float t)
{
    return Vec4::Lerp(a, b, t);
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t)
{
    // t is not clamped: 1.5 goes half the distance beyond b.
    return a + (b - a) * t;
}

void ComputeOrthonormalBasis(const Vec3& n, Vec3& u, Vec3& v)
{
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    // The branch keeps the largest component of n in u, so for a unit n the unnormalised u is
    // never shorter than about 0.577 and the division is well conditioned. For n = (0, 0, 1), u
    // becomes (0, 1, 0) and v (-1, 0, 0); u, v, n form a right-handed set. A zero n gives two zero
    // vectors.
    if (ax >= ay && ax >= az)
        u = Vec3(-n.y, n.x, 0.0f);
    else
        u = Vec3(0.0f, n.z, -n.y);
    u = Normalize(u);
    v = Normalize(Cross(n, u));
}

// ---- Mat3 ----

Mat3::Mat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
    : m{m00, m01, m02, m10, m11, m12, m20, m21, m22}
{}

Mat3 Mat3::Multiply(const Mat3& other) const
{
    // The sums go into a separate matrix, so an operand may be multiplied by itself.
    Mat3 r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
        {
            float s = 0.0f;
            for (int k = 0; k < 3; ++k)
                s += (*this)(row, k) * other(k, col);
            r(row, col) = s;
        }
    return r;
}

Vec3 Mat3::operator*(const Vec3& v) const
{
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

Mat3 Mat3::Transposed() const
{
    return {m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]};
}

bool Mat3::operator==(const Mat3& o) const
{
    return std::equal(m, m + 9, o.m);
}

// ---- Mat4 ----

Mat4::Mat4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20, float m21,
           float m22, float m23, float m30, float m31, float m32, float m33)
    : m{m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33}
{}

Mat4::Mat4(const float (&rows)[16])
{
    std::copy(rows, rows + 16, m);
}

Mat4 Mat4::FromRotationAndTranslation(const Mat3& r, const Vec3& t)
{
    return {r.m[0], r.m[1], r.m[2], t.x, r.m[3], r.m[4], r.m[5], t.y,
            r.m[6], r.m[7], r.m[8], t.z, 0.0f,   0.0f,   0.0f,   1.0f};
}

Mat4 Mat4::Scale(float x, float y, float z)
{
    Mat4 r;
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

Mat4 Mat4::Translation(const Vec3& t)
{
    Mat4 r;
    r.m[3] = t.x;
    r.m[7] = t.y;
    r.m[11] = t.z;
    return r;
}

// Each axis gets a scale and an offset that carry its range to -1..1. With l = 0 and r = 800 the
// scale is 0.0025 and the offset -1, so x = 0 lands on -1 and x = 800 on 1. The z scale is
// negative because the view looks along -Z: z = -n lands on -1 and z = -f on 1. The two bounds of
// an axis must differ, or the divisions are by zero.
Mat4 Mat4::Ortho(float l, float r, float b, float t, float n, float f)
{
    Mat4 o;
    o.m[0] = 2.0f / (r - l);
    o.m[3] = -(r + l) / (r - l);
    o.m[5] = 2.0f / (t - b);
    o.m[7] = -(t + b) / (t - b);
    o.m[10] = -2.0f / (f - n);
    o.m[11] = -(f + n) / (f - n);
    o.m[15] = 1.0f;
    return o;
}

Mat4 Mat4::LookAt(const Vec3& eye, const Vec3& target, const Vec3& up)
{
    // z points from the target back to the eye, which puts the scene on the negative side. The
    // axes form the rows, which is the inverse of the camera's rotation, and the last column moves
    // the eye to the origin. With eye (0, 0, 5), target at the origin and up (0, 1, 0), the axes
    // are the standard ones and the origin lands at z = -5. up must not be parallel to the viewing
    // direction: the cross product would vanish and leave rows x and y zero.
    const Vec3 z = Normalize(eye - target);
    const Vec3 x = Normalize(Cross(up, z));
    const Vec3 y = Normalize(Cross(z, x));
    return {x.x, x.y, x.z, -x.Dot(eye), y.x, y.y, y.z, -y.Dot(eye), z.x, z.y, z.z, -z.Dot(eye), 0.0f, 0.0f, 0.0f, 1.0f};
}

Mat4 Mat4::Transposed() const
{
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r(col, row) = (*this)(row, col);
    return r;
}

Mat4 Mat4::Inverse() const
{
    const float* a = m;
    float inv[16];
    // Cofactors, already transposed (the adjugate).
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];

    // Expansion along the first row.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // The determinant reuses the first column of the adjugate. For Scale(2, 4, 5), inv[0] is 4 * 5
    // * 1 = 20 and det is 2 * 20 = 40, so r.m[0] is 0.5.
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i] / det;
    return r;
}

Mat4 Mat4::operator*(const Mat4& other) const
{
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
        {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k)
                s += (*this)(row, k) * other(k, col);
            r(row, col) = s;
        }
    return r;
}

// w decides whether translation counts: 1 for points, 0 for directions. The result is not divided
// by its w.
Vec4 Mat4::operator*(const Vec4& v) const
{
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3] * v.w, m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7] * v.w,
            m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11] * v.w, m[12] * v.x + m[13] * v.y + m[14] * v.z + m[15] * v.w};
}

// Any scale in the matrix stays in the result, so it is a pure rotation only when the transform is
// unscaled.
Mat3 Mat4::Rotation() const
{
    return {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
}

bool Mat4::operator==(const Mat4& o) const
{
    return std::equal(m, m + 16, o.m);
}

// ---- Quat ----

Quat Quat::operator*(const Quat& b) const
{
    const Quat& a = *this;
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

float Quat::Length() const
{
    return Sqrt(w * w + x * x + y * y + z * z);
}

// Expects an unscaled rotation in the upper-left 3x3 and ignores the translation. In every branch
// s is four times the component found first, and the others follow from sums or differences of
// mirrored elements divided by s. The branches exist to keep s well away from zero.
Quat Quat::FromMatrix(const Mat4& m)
{
    const float m00 = m(0, 0), m01 = m(0, 1), m02 = m(0, 2);
    const float m10 = m(1, 0), m11 = m(1, 1), m12 = m(1, 2);
    const float m20 = m(2, 0), m21 = m(2, 1), m22 = m(2, 2);
    const float trace = m00 + m11 + m22;
    Quat q;
    // The trace plus 1 equals 4 * w * w, so a positive trace means that w is above 0.5.
    if (trace > 0.0f)
    {
        const float s = 2.0f * Sqrt(trace + 1.0f);
        q.w = s / 4.0f;
        q.x = (m21 - m12) / s;
        q.y = (m02 - m20) / s;
        q.z = (m10 - m01) / s;
    }
    else if (m00 > m11 && m00 > m22)
    {
        // The largest diagonal element marks the largest of x, y and z. A half turn about X has
        // the diagonal 1, -1, -1: the trace is -1, s is 2 * Sqrt(4) = 4, and q.x comes out as 1
        // with the rest 0.
        const float s = 2.0f * Sqrt(1.0f + m00 - m11 - m22);
        q.x = s / 4.0f;
        q.y = (m01 + m10) / s;
        q.z = (m02 + m20) / s;
        q.w = (m21 - m12) / s;
    }
    else if (m11 > m22)
    {
        const float s = 2.0f * Sqrt(1.0f + m11 - m00 - m22);
        q.y = s / 4.0f;
        q.x = (m01 + m10) / s;
        q.z = (m12 + m21) / s;
        q.w = (m02 - m20) / s;
    }
    else
    {
        const float s = 2.0f * Sqrt(1.0f + m22 - m00 - m11);
        q.z = s / 4.0f;
        q.x = (m02 + m20) / s;
        q.y = (m12 + m21) / s;
        q.w = (m10 - m01) / s;
    }
    return q;
}

Quat Quat::FromEuler(const Vec3& e)
{
    const float hx = e.x * Math::DegToRad * 0.5f;
    const float hy = e.y * Math::DegToRad * 0.5f;
    const float hz = e.z * Math::DegToRad * 0.5f;
    const float cx = Cos(hx), sx = Sin(hx);
    const float cy = Cos(hy), sy = Sin(hy);
    const float cz = Cos(hz), sz = Sin(hz);
    // This is the product qz * qy * qx of the three single-axis quaternions, multiplied out, which
    // is why the angles are halved above. (90, 0, 0) gives about (0.7071, 0.7071, 0, 0) in w, x,
    // y, z order.
    return {cx * cy * cz + sx * sy * sz, sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz,
            cx * cy * sz - sx * sy * cz};
}

// The quaternion must have unit length, because the 1 - 2 * (...) diagonal holds only then. The
// fourth row and column stay as the identity left them.
Mat4 Quat::ToMatrix() const
{
    Mat4 r;
    r.m[0] = 1.0f - 2.0f * (y * y + z * z);
    r.m[1] = 2.0f * (x * y - w * z);
    r.m[2] = 2.0f * (x * z + w * y);
    r.m[4] = 2.0f * (x * y + w * z);
    r.m[5] = 1.0f - 2.0f * (x * x + z * z);
    r.m[6] = 2.0f * (y * z - w * x);
    r.m[8] = 2.0f * (x * z - w * y);
    r.m[9] = 2.0f * (y * z + w * x);
    r.m[10] = 1.0f - 2.0f * (x * x + y * y);
    return r;
}

Vec3 Quat::ToEuler() const
{
    Vec3 e;
    e.z = Atan2(2.0f * (x * y + w * z), w * w + x * x - y * y - z * z) * Math::RadToDeg;
    const float ay = 2.0f * (y * z + w * x);
    const float ax = w * w - x * x - y * y + z * z;
    // At e.y of 90 or -90 the x and z turns share one axis and both arguments become 0, so Atan2
    // has no direction to measure. x and w still hold the combined turn, which is recovered from
    // them: (30, 90, 0) gives 30 here.
    if (ay == 0.0f && ax == 0.0f)
        e.x = 2.0f * Atan2(x, w) * Math::RadToDeg;
    else
        e.x = Atan2(ay, ax) * Math::RadToDeg;
    // Rounding can push the sine slightly past 1, where asin returns NaN, hence the clamp. e.y
    // stays within -90..90, so other inputs come back as an equivalent triple: (0, 120, 0) returns
    // as about (180, 60, 180).
    e.y = Asin(std::clamp(-2.0f * (x * z - w * y), -1.0f, 1.0f)) * Math::RadToDeg;
    return e;
}

Quat Quat::Slerp(const Quat& a, const Quat& bIn, float t)
{
    Quat b = bIn;
    float d = a.Dot(b);
    // b and -b are the same rotation; taking the one on a's side gives the shorter way round. A
    // dot product of -0.5 becomes 0.5, so theta is 60 degrees instead of 120.
    if (d < 0.0f)
    {
        b = -b;
        d = -d;
    }
    float ka, kb;
    // Close to d = 1 the division by Sin(theta) would break down, so the weights become linear
    // below a theta of about 0.014 radians. A d rounded to just above 1 also goes there and never
    // reaches Acos.
    if (1.0f - d > 0.0001f)
    {
        const float theta = Acos(d);
        const float st = Sin(theta);
        ka = Sin((1.0f - t) * theta) / st;
        kb = Sin(t * theta) / st;
    }
    else
    {
        ka = 1.0f - t;
        kb = t;
    }
    return Renormalised(a * ka + b * kb);
}

Quat Quat::FromTo(const Vec3& from, const Vec3& to)
{
    const Vec3 f = Normalize(from);
    const Vec3 g = Normalize(to);
    const float d = f.Dot(g);
    // For opposite vectors s below would approach 0 and the cross product would give no axis. Any
    // axis perpendicular to f serves for the half turn. (-f.y, f.x, 0) is perpendicular but gets
    // too short when f is near the Z axis: for f = (0, 0, 1) it is zero, and the second choice
    // gives (0, -1, 0).
    if (d < -0.99999f)
    {
        Vec3 axis(-f.y, f.x, 0.0f);
        if (axis.LengthSquared() < 0.01f)
            axis = Vec3(0.0f, -f.z, f.y);
        axis.Normalize();
        const float half = Math::Pi / 2.0f;
        const float s = Sin(half);
        return {Cos(half), axis.x * s, axis.y * s, axis.z * s};
    }
    // s is twice the cosine of half the angle, and the cross product's length is the sine of the
    // whole angle, so dividing by s leaves the sine of half the angle without any trigonometry.
    // From X to Y, d is 0, s is 1.4142, and w and z are both 0.7071.
    const float s = Sqrt(2.0f * (1.0f + d));
    const Vec3 c = Cross(f, g) / s;
    return {s / 2.0f, c.x, c.y, c.z};
}

void Quat::Integrate(const Vec3& v, float s)
{
    // First-order step: half of the product is added to the orientation. v stands on the left, so
    // it is an angular velocity in world axes, in radians per unit of s. p is complete before w
    // changes, since each of its components reads the old orientation. The sum is longer than 1,
    // so it is renormalised. The turn falls short as steps grow: v * s of 0.1 turns about 0.0999
    // radians, but 2 only about 1.57.
    const Quat p = Quat(0.0f, v.x * s, v.y * s, v.z * s) * *this;
    w += p.w / 2.0f;
    x += p.x / 2.0f;
    y += p.y / 2.0f;
    z += p.z / 2.0f;
    *this = Renormalised(*this);
}
