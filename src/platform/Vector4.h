/*
 * Four floats with componentwise arithmetic and a dot product, usable in constant expressions
 * apart from indexing.
 */
#pragma once
// 4D vector: homogeneous points and planes (a, b, c, d with a·x + b·y + c·z + d = 0).
#include "platform/Vector3.h"

namespace paddock {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(const Vector4&) const = default;
    // Any index other than 0, 1 or 2 reaches w, negative ones included.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    // Drops w without dividing by it.
    constexpr Vector3 xyz() const { return {x, y, z}; }
    // For a plane and a point with w = 1 this is the plane equation's left side: (0, 1, 0, -2)
    // with (5, 3, 0, 1) gives 3 - 2 = 1.
    static constexpr float Dot(Vector4 a, Vector4 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
};

}  // namespace paddock
