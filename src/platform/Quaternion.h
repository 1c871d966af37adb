#pragma once
// Unit quaternion rotation. Euler angles are degrees, applied z, then x, then y.
#include <cmath>

#include "platform/Vector3.h"

namespace paddock {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    /// The sine and cosine of half an angle in degrees: the trigonometry of AngleAxis, worked
    /// out once for an angle that a caller turns by again and again.
    struct HalfAngle {
        float s, c;
        explicit HalfAngle(float deg) {
            // No turn at all is common (rear wheels, flat Euler angles): the sine of ±0 is ±0
            // and its cosine 1, exactly, so the library is not asked.
            if (deg == 0) {
                s = deg;
                c = 1;
            } else {
                Trigonometry(deg);
            }
        }

        /// From a sine and cosine worked out before by the constructor.
        static HalfAngle Of(float s, float c) {
            HalfAngle h(0.0f);
            h.s = s;
            h.c = c;
            return h;
        }

      private:
        void Trigonometry(float deg);
    };
    /// AngleAxis by a half angle worked out before, about `unitAxis` already normalized
    /// (AngleAxis normalizes its axis; pass axis.normalized() for the same rotation).
    static Quaternion AngleAxis(HalfAngle half, Vector3 unitAxis) {
        return {unitAxis.x * half.s, unitAxis.y * half.s, unitAxis.z * half.s, half.c};
    }
    /// In the header so that a constant axis is normalized by the compiler (exactly, as at run
    /// time); the sine and cosine stay out of line.
    static Quaternion AngleAxis(float deg, Vector3 axis) {
        return AngleAxis(HalfAngle(deg), axis.normalized());
    }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) *
               AngleAxis(zDeg, Vector3::forward());
    }
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    /// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDeg);
    static float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);

    /// Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    /// eulerAngles().y, to the bit, without working out the other two.
    float eulerY() const;
    Quaternion normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        if (m < 1e-12f) return identity();
        return {x / m, y / m, z / m, w / m};
    }

    constexpr Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const {
        // v + 2w(q×v) + 2 q×(q×v)
        Vector3 q{x, y, z};
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace paddock
