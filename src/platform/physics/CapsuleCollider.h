#pragma once
// A cylinder with round caps along one of the object's axes.
#include "platform/physics/Collider.h"

namespace paddock {

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;  ///< (m)
    float height = 2.0f;  ///< end to end, caps included (m)
    int direction = 1;    ///< axis: 0 x, 1 y, 2 z

    static void Reflect(TypeBuilder<CapsuleCollider>& t) {
        ReflectCollider(t);
        t.Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height)
            .Field("direction", &CapsuleCollider::direction);
    }
    ColliderShape shape() const override;
};

}  // namespace paddock
