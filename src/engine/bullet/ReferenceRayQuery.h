#pragma once
// The plain ray path beside the fast one (RayQuery): every live body's colliders and every
// static collider tested, one after another, with nothing kept from ray to ray and no box,
// grid or reach to rule anything out first. Slow, and there to hold the fast path to: given the
// same world, both answer every ray with the same collider, distance, point, normal and
// triangle, bit for bit.
#include "engine/bullet/BulletWorld.h"
#include "platform/physics/IPhysicsWorld.h"

namespace paddock {

class ReferenceRayQuery {
  public:
    explicit ReferenceRayQuery(BulletWorld& world) : w_(world) {}

    bool Raycast(const RaycastQuery& q, RaycastHit& hit);

  private:
    BulletWorld& w_;
};

}  // namespace paddock
