#pragma once
// The fast ray path: the platform's Raycast answered from the world's records through the
// bodies' packed boxes and the static ray grid, with what RayQueryCache keeps between rays.
// ReferenceRayQuery answers the same rays plainly; the two give the same bits.
#include "engine/bullet/BroadRay.h"
#include "engine/bullet/BulletWorld.h"
#include "engine/bullet/RayQueryCache.h"
#include "platform/physics/IPhysicsWorld.h"

namespace paddock {

class RayQuery {
  public:
    explicit RayQuery(BulletWorld& world) : w_(world) {}

    /// The nearest wanted hit within the query's distance, as the platform asks it.
    bool Raycast(const RaycastQuery& q, RaycastHit& hit);

    const RayQueryCounts& counts() const { return cache_.counts; }

  private:
    /// BroadRay::Body() for every body whose box meets the ray's box, in the bodies' order.
    void NearBodies(BroadRay& ray) const;
    /// BroadRay::Body() for the bodies NearBodies() would try, from the neighbours of a short
    /// ray: those whose boxes meet its box are among the neighbours of any box holding it.
    /// False for a longer ray; when true, the neighbours' statics are a reach that holds it.
    bool NeighbourBodies(BroadRay& ray);

    BulletWorld& w_;
    RayQueryCache cache_;
};

}  // namespace paddock
