#pragma once
// Exact ray tests against the primitive shapes, much cheaper than Bullet's iterative convex
// cast. A ray that starts inside a shape does not hit it (a car's sensors start inside the car).
#include <btBulletCollisionCommon.h>

namespace paddock {

class RayShapes {
  public:
    /// `dir` is a unit vector; on a hit within `maxT`, `t` is the distance and `normal` the
    /// world surface normal. False for shapes other than box, sphere and capsule (`handled`
    /// then false too).
    static bool Test(const btCollisionShape& shape, const btTransform& world, const btVector3& from,
                     const btVector3& dir, btScalar maxT, btScalar& t, btVector3& normal,
                     bool& handled);

  private:
    static bool Box(const btVector3& half, const btVector3& o, const btVector3& d, btScalar maxT,
                    btScalar& t, btVector3& n);
    static bool Sphere(btScalar r, const btVector3& o, const btVector3& d, btScalar maxT,
                       btScalar& t, btVector3& n);
    static bool Capsule(btScalar r, btScalar halfHeight, int axis, const btVector3& o,
                        const btVector3& d, btScalar maxT, btScalar& t, btVector3& n);
};

}  // namespace paddock
