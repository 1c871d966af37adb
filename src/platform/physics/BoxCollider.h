#pragma once
// A box around the object's centre.
#include "platform/physics/Collider.h"

namespace paddock {

class BoxCollider : public Collider {
  public:
    Vector3 size{1, 1, 1};  ///< edge lengths (m)

    static void Reflect(TypeBuilder<BoxCollider>& t) {
        ReflectCollider(t);
        t.Field("size", &BoxCollider::size);
    }
    ColliderShape shape() const override;
};

}  // namespace paddock
