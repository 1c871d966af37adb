/*
 * A collider described by one radius, reflected after the fields shared by colliders and handed on
 * through shape().
 */
#pragma once
// A ball.
#include "platform/physics/Collider.h"

namespace paddock {

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;  ///< (m)

    static void Reflect(TypeBuilder<SphereCollider>& t) {
        ReflectCollider(t);
        t.Field("radius", &SphereCollider::radius);
    }
    ColliderShape shape() const override;
};

}  // namespace paddock
