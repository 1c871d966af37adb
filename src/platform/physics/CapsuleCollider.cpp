/*
 * Adds radius, height and axis to the shared shape fields, unscaled because the scale travels
 * separately.
 */
#include "platform/physics/CapsuleCollider.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(CapsuleCollider)

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s = BaseShape(ColliderShape::Kind::Capsule);
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

}  // namespace paddock
