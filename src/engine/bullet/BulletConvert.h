#pragma once
// Between the platform's maths types and Bullet's, and a layer's bit in a filter mask.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include <cstdint>

#include "platform/Quaternion.h"
#include "platform/Vector3.h"

namespace paddock {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

}  // namespace paddock
