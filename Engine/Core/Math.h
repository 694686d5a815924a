#pragma once
// Small float maths library.
// Matrices are stored row by row and act on column vectors (M * v); the
// translation of an affine Mat4 sits in elements 3, 7 and 11, and A * B applies
// B first. Upload a Mat4 to OpenGL with the transpose flag set.
// Quaternions are stored w, x, y, z. Euler angles are degrees, R = Rz * Ry * Rx,
// every elementary rotation right-handed.

namespace Math
{
constexpr float DegToRad = 0.017453292f;
constexpr float RadToDeg = 57.295776f;
// Vectors not longer than this normalise to zero.
constexpr float Epsilon = 1.1920929e-7f;
constexpr float Pi = 3.14159265f;
} // namespace Math

struct Vec2
{
    float x = 0.0f, y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }

    float Dot(const Vec2& o) const { return x * o.x + y * o.y; }
    float Length() const;
    float LengthSquared() const { return Dot(*this); }
};

struct Vec3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    // Component-wise product.
    Vec3 operator*(const Vec3& o) const { return {x * o.x, y * o.y, z * o.z}; }
    Vec3& operator+=(const Vec3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vec3& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vec3& o) const { return !(*this == o); }
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    float Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 Cross(const Vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    float Length() const;
    float LengthSquared() const { return Dot(*this); }
    // In place; the zero vector when the length is not above Math::Epsilon.
    void Normalize();
};

struct Vec4
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vec4(const Vec3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr Vec4(const Vec4&) = default;

    Vec4& operator=(const Vec4& o)
    {
        if (this != &o)
        {
            x = o.x;
            y = o.y;
            z = o.z;
            w = o.w;
        }
        return *this;
    }
    Vec4 operator+(const Vec4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    Vec4 operator-(const Vec4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    bool operator==(const Vec4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const Vec4& o) const { return !(*this == o); }
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    float Dot(const Vec4& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    Vec3 XYZ() const { return {x, y, z}; }
    // a + (b - a) * t per component; t is not clamped.
    static Vec4 Lerp(const Vec4& a, const Vec4& b, float t);
};

inline Vec2 operator*(float s, const Vec2& v)
{
    return v * s;
}
inline Vec3 operator*(float s, const Vec3& v)
{
    return v * s;
}
inline Vec4 operator*(float s, const Vec4& v)
{
    return v * s;
}

float Dot(const Vec2& a, const Vec2& b);
float Dot(const Vec3& a, const Vec3& b);
float Dot(const Vec4& a, const Vec4& b);
Vec3 Cross(const Vec3& a, const Vec3& b);
float Length(const Vec2& v);
float Length(const Vec3& v);
float Distance(const Vec3& a, const Vec3& b);
// A new unit vector (v unchanged); zero when v is not longer than Math::Epsilon.
Vec3 Normalize(const Vec3& v);
Vec2 Normalize(const Vec2& v);
Vec4 Lerp(const Vec4& a, const Vec4& b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
// Two unit vectors perpendicular to n and to each other.
void ComputeOrthonormalBasis(const Vec3& n, Vec3& u, Vec3& v);

struct Mat3
{
    // Row r, column c at 3 * r + c.
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    Mat3() = default;
    Mat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22);

    float& operator()(int r, int c) { return m[3 * r + c]; }
    float operator()(int r, int c) const { return m[3 * r + c]; }
    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }

    // this * other
    Mat3 Multiply(const Mat3& other) const;
    Mat3 operator*(const Mat3& other) const { return Multiply(other); }
    Vec3 operator*(const Vec3& v) const;
    Mat3 Transposed() const;
    bool operator==(const Mat3& o) const;
};

struct Mat4
{
    // Row r, column c at 4 * r + c; a new matrix is the identity.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    Mat4() = default;
    Mat4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20, float m21,
         float m22, float m23, float m30, float m31, float m32, float m33);
    explicit Mat4(const float (&rows)[16]);

    float& operator()(int r, int c) { return m[4 * r + c]; }
    float operator()(int r, int c) const { return m[4 * r + c]; }
    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
    const float* Data() const { return m; }

    static Mat4 Identity() { return Mat4(); }
    static Mat4 FromRotationAndTranslation(const Mat3& r, const Vec3& t);
    static Mat4 Scale(float x, float y, float z);
    static Mat4 Scale(const Vec3& s) { return Scale(s.x, s.y, s.z); }
    static Mat4 Translation(const Vec3& t);
    static Mat4 Translation(float x, float y, float z) { return Translation(Vec3(x, y, z)); }
    // OpenGL clip range -1..1 on all three axes.
    static Mat4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane)
    {
        return Ortho(left, right, bottom, top, nearPlane, farPlane);
    }
    // Right-handed view matrix; the camera looks along its -Z axis.
    static Mat4 LookAt(const Vec3& eye, const Vec3& target, const Vec3& up);

    Mat4 Transposed() const;
    // Adjugate over determinant. A singular matrix is not detected: callers only
    // invert transforms with non-zero scale.
    Mat4 Inverse() const;
    Mat4 operator*(const Mat4& other) const;
    Vec4 operator*(const Vec4& v) const;
    // Upper-left 3x3.
    Mat3 Rotation() const;
    Vec3 GetTranslation() const { return {m[3], m[7], m[11]}; }
    bool operator==(const Mat4& o) const;
};

struct Quat
{
    float w = 1.0f, x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr Quat() = default;
    constexpr Quat(float w_, float x_, float y_, float z_) : w(w_), x(x_), y(y_), z(z_) {}

    // Hamilton product: (a * b) applies b first.
    Quat operator*(const Quat& o) const;
    Quat operator+(const Quat& o) const { return {w + o.w, x + o.x, y + o.y, z + o.z}; }
    Quat operator*(float s) const { return {w * s, x * s, y * s, z * s}; }
    Quat operator-() const { return {-w, -x, -y, -z}; }
    bool operator==(const Quat& o) const { return w == o.w && x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Quat& o) const { return !(*this == o); }

    float Dot(const Quat& o) const { return w * o.w + x * o.x + y * o.y + z * o.z; }
    float Length() const;
    Quat Conjugate() const { return {w, -x, -y, -z}; }

    static Quat FromMatrix(const Mat4& m);
    static Quat FromEuler(const Vec3& degrees);
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    static Quat FromTo(const Vec3& from, const Vec3& to);

    Mat4 ToMatrix() const;
    Vec3 ToEuler() const;
    // Advances the orientation by the angular step v * s.
    void Integrate(const Vec3& v, float s);
    void Rotate(const Vec3& angularVelocity, float dt) { Integrate(angularVelocity, dt); }
};
