#pragma once
// The physics service as the components see it. A backend installs one with
// Physics::SetWorld; without one the components keep their values and nothing moves.
#include <cstdint>

#include "platform/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace paddock {

class Collider;
class Rigidbody;
class WheelCollider;

struct RaycastQuery {
    Vector3 origin;
    Vector3 direction;  ///< unit
    float maxDistance = 0;
    uint32_t layerMask = 0xffffffffu;
    bool hitTriggers = false;
    /// Colliders of this body are not hit (a wheel's own car).
    const Rigidbody* ignoreBody = nullptr;
};

class IPhysicsWorld {
  public:
    virtual ~IPhysicsWorld() = default;

    // Components announce themselves when enabled and leave when disabled or destroyed.
    virtual void Add(Rigidbody* body) = 0;
    virtual void Remove(Rigidbody* body) = 0;
    virtual void Add(Collider* collider) = 0;
    virtual void Remove(Collider* collider) = 0;
    virtual void Add(WheelCollider* wheel) = 0;
    virtual void Remove(WheelCollider* wheel) = 0;

    /// The nearest hit along the ray, or false.
    virtual bool Raycast(const RaycastQuery& query, RaycastHit& hit) = 0;
};

}  // namespace paddock
