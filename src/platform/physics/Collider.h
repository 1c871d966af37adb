#pragma once
// Base of the collision shapes. A collider belongs to the nearest Rigidbody on its object or
// above it, or is static when there is none. Its own object's layer decides what it touches.
#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/Vector3.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicMaterial.h"

namespace paddock {

class Rigidbody;

class Collider : public Component {
  public:
    bool isTrigger = false;   ///< reports enter and exit, never pushes
    Vector3 center;           ///< shape centre in the object's axes (m)
    PhysicMaterial material;  ///< the surface wheels feel on it

    /// The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    template <class T>
    static void ReflectCollider(TypeBuilder<T>& t) {
        t.Field("isTrigger", &Collider::isTrigger)
            .Field("center", &Collider::center)
            .Field("material", &Collider::material);
    }
    ColliderShape BaseShape(ColliderShape::Kind kind) const;
};

}  // namespace paddock
