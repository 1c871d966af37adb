/*
 * Describes the box by the shared collider fields plus its edge lengths, left unscaled.
 */
#include "platform/physics/BoxCollider.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(BoxCollider)

ColliderShape BoxCollider::shape() const {
    ColliderShape s = BaseShape(ColliderShape::Kind::Box);
    s.size = size;
    return s;
}

}  // namespace paddock
