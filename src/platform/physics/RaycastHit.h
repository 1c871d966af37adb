#pragma once
// What a ray cast found. The handles read empty once the hit object is destroyed.
#include "platform/Ref.h"
#include "platform/Vector3.h"

namespace paddock {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  ///< the collider's body, empty for a static collider
    Ref<Transform> transform;  ///< the body's transform, or the collider's when static
    Vector3 point;             ///< world (m)
    Vector3 normal;            ///< world, unit
    float distance = 0;        ///< from the ray's origin (m)
    /// Triangle of a mesh collider, counted over the sub-meshes in order; of a terrain, two per
    /// height-field cell, cells row by row along +x; -1 for other shapes.
    int triangleIndex = -1;
};

}  // namespace paddock
