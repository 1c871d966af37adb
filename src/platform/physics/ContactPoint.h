#pragma once
// One point where two colliders touch.
#include "platform/Vector3.h"

namespace paddock {

class Collider;

struct ContactPoint {
    Vector3 point;   ///< world (m)
    Vector3 normal;  ///< world, unit, pointing from the other collider to this one
    Collider* thisCollider = nullptr;   ///< valid during the callback
    Collider* otherCollider = nullptr;  ///< valid during the callback
    float separation = 0;               ///< negative when the shapes overlap (m)
};

}  // namespace paddock
