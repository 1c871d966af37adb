#pragma once
// 4×4 matrix for column vectors (p' = M × p), stored column by column as OpenGL takes it.
// Camera matrices follow the OpenGL convention: camera space looks down its -z axis and clip
// space runs from -1 to 1 in x, y and z.
#include "platform/Quaternion.h"
#include "platform/Vector3.h"
#include "platform/Vector4.h"

namespace paddock {

struct Matrix4x4 {
    float m[16] = {};  ///< column-major: element (row r, column c) is m[c * 4 + r]

    static Matrix4x4 identity();
    static Matrix4x4 zero() { return {}; }
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    /// Translation × rotation × scale.
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s);
    /// Vertical field of view in degrees; near and far are positive distances.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);

    float operator()(int row, int col) const { return m[col * 4 + row]; }
    float& operator()(int row, int col) { return m[col * 4 + row]; }
    Vector4 GetRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
    Vector4 GetColumn(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
    void SetRow(int r, Vector4 v);
    void SetColumn(int c, Vector4 v);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    bool operator==(const Matrix4x4& o) const;

    /// With the perspective divide.
    Vector3 MultiplyPoint(Vector3 p) const;
    /// Affine part only (no divide), faster for transforms.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    /// Rotation and scale, no translation.
    Vector3 MultiplyVector(Vector3 v) const;

    Matrix4x4 transpose() const;
    /// The zero matrix when it has no inverse.
    Matrix4x4 inverse() const;
    float determinant() const;
};

}  // namespace paddock
