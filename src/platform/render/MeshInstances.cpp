/*
 * Turns parallel arrays into one copy's matrix and tint; the index must lie from 0 to below
 * count(), since positions is read unchecked, while missing yaws, scales or colors fall back to
 * defaults.
 */
#include "platform/render/MeshInstances.h"

#include "platform/Quaternion.h"

namespace paddock {

Matrix4x4 MeshInstances::LocalMatrix(int i) const {
    const size_t k = static_cast<size_t>(i);
    const float yaw = k < yaws.size() ? yaws[k] : 0;
    const Vector3 scale = k < scales.size() ? scales[k] : Vector3::one();
    return Matrix4x4::TRS(positions[k], Quaternion::Euler(0, yaw, 0), scale);
}

Color MeshInstances::TintOf(int i) const {
    const size_t k = static_cast<size_t>(i);
    return k < colors.size() ? colors[k] : Color::white();
}

PADDOCK_REGISTER_COMPONENT(MeshInstances)

}  // namespace paddock
