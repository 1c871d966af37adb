/*
 * Reads Euler angles from quaternions, builds rotations from directions, and blends and measures
 * rotations. eulerAngles() and eulerY() take rotation matrix entries from a normalized copy and
 * pass the result through Wrap360. LookRotation goes the other way, from a matrix to a quaternion.
 * RotateTowards gets its step from Angle and its blend from Slerp, which hands nearly equal
 * rotations to Lerp.
 */
#include "platform/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace paddock {

namespace {
constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

// Brings -30 to 330 and 725 to 5. The second test is needed because a tiny negative such as -1e-9
// plus 360 rounds to exactly 360, which must read as 0.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a + 0.0f;  // no "-0" in dumps
}
}  // namespace

// Out of line on purpose: a constant angle must go through the same sine and cosine as a
// variable one, not be folded by the compiler with a different rounding.
void Quaternion::HalfAngle::Trigonometry(float deg) {
    float h = deg * kDeg2Rad * 0.5f;
    s = std::sin(h);
    c = std::cos(h);
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    // eulerY() repeats the y part of this step for step: change both or neither.
    // Rotation matrix entries of q for the y·x·z decomposition.
    float m12 = 2 * (q.y * q.z - q.w * q.x);  // row 1, col 2
    float sx = -m12;
    sx = std::clamp(sx, -1.0f, 1.0f);
    float ex, ey, ez;
    // sx is the sine of the x turn. Past 0.99999, about 89.74 degrees, m02 and m22 are both near 0
    // and atan2 would return mostly rounding noise.
    if (std::fabs(sx) < 0.99999f) {
        ex = std::asin(sx);
        float m02 = 2 * (q.x * q.z + q.w * q.y);
        float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
        float m10 = 2 * (q.x * q.y + q.w * q.z);
        float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put all of the twist into y.
        ex = sx > 0 ? 1.5707963267948966f : -1.5707963267948966f;
        float m20 = 2 * (q.x * q.z - q.w * q.y);
        float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

float Quaternion::eulerY() const {
    Quaternion q = normalized();
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float sx = -m12;
    sx = std::clamp(sx, -1.0f, 1.0f);
    float ey;
    if (std::fabs(sx) < 0.99999f) {
        float m02 = 2 * (q.x * q.z + q.w * q.y);
        float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
        ey = std::atan2(m02, m22);
    } else {
        float m20 = 2 * (q.x * q.z - q.w * q.y);
        float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        ey = std::atan2(-m20, m00);
    }
    return Wrap360(ey * kRad2Deg);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-12f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // Forward parallel to up: pick any right axis.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::right(), f);
    }
    r = r.normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    // The trace is 4w² - 1, so s in the first branch is 4w; the others do the same with the
    // largest of x, y and z. The component chosen is at least a half, which keeps the divisor s at
    // 2 or more. The identity matrix has trace 3, so s = 4 and w = 1.
    float tr = m00 + m11 + m22;
    Quaternion q;
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    // Opposite directions have no cross product to turn about, so this makes a half turn about an
    // axis perpendicular to a.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180, axis);
    }
    // The length of c is the sine of the full angle and d its cosine; normalizing gives the half
    // angle's sine and cosine. At 90 degrees both parts are 1 and become 0.7071.
    Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1 + d}.normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation; flipping b makes the blend take the shorter way.
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // sin(th) nears 0 here and is a divisor below.
    if (d > 0.9995f) return Lerp(a, b, t);
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb}
        .normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fabs(Dot(a.normalized(), b.normalized()));
    // Rounding can push the dot product just over 1, where acos gives NaN.
    d = std::min(d, 1.0f);
    return d > 0.9999999f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDeg) {
    float angle = Angle(from, to);
    // Angle returns exactly 0 for nearly equal rotations, so this test keeps the division below
    // defined. With 30 allowed of 90 degrees, t is 1/3.
    if (angle == 0) return to;
    return Slerp(from, to, std::min(1.0f, maxDeg / angle));
}

}  // namespace paddock
