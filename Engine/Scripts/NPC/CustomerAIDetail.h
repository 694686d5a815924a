#pragma once
// Small helpers the customer's state functions and steering share.
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/Math.h"

namespace CustomerAIDetail
{
inline double Now()
{
    return FrameClock::Instance().m_scaledTime;
}

// Euler angles (degrees) of the turn from +z to the horizontal part of
// direction; no turn for a zero direction.
inline Vec3 FacingRotation(const Vec3& direction)
{
    const Vec3 flat(direction.x, 0.0f, direction.z);
    if (flat.LengthSquared() <= Math::Epsilon * Math::Epsilon)
        return Vec3();
    return Quat::FromTo(Vec3(0.0f, 0.0f, 1.0f), flat).ToEuler();
}

// v no longer than limit (zero when v has no length).
inline Vec3 Clamped(Vec3 v, float limit)
{
    const float length = v.Length();
    if (length > limit)
        v = length > Math::Epsilon ? v / length * limit : Vec3();
    return v;
}
} // namespace CustomerAIDetail
