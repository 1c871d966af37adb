#pragma once
// Which pairs of objects Bullet looks at: layer groups both ways, never two unmoving objects,
// never a body with itself; and, inside compounds, the child shapes' layers.
#include <btBulletCollisionCommon.h>

namespace paddock {

class PairFilter : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

    /// For Bullet's compound callbacks: two child shapes (their user index is their layer, or
    /// negative for none) may touch.
    static bool ShapePairAllowed(const btCollisionShape* a, const btCollisionShape* b);
};

}  // namespace paddock
