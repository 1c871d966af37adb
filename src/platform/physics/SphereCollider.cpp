/*
 * Builds the shape from BaseShape and adds the authored radius, unscaled here.
 */
#include "platform/physics/SphereCollider.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(SphereCollider)

ColliderShape SphereCollider::shape() const {
    ColliderShape s = BaseShape(ColliderShape::Kind::Sphere);
    s.radius = radius;
    return s;
}

}  // namespace paddock
