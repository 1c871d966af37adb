#pragma once
// Exact ray tests against the primitive shapes, much cheaper than Bullet's iterative convex
// cast. A ray that starts inside a shape does not hit it (a car's sensors start inside the car).
#include <btBulletCollisionCommon.h>

#include <cmath>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace paddock {

class RayShapes {
  public:
    /// `dir` is a unit vector; on a hit within `maxT`, `t` is the distance and `normal` the
    /// world surface normal. False for shapes other than box, sphere and capsule (`handled`
    /// then false too).
    static bool Test(const btCollisionShape& shape, const btTransform& world, const btVector3& from,
                     const btVector3& dir, btScalar maxT, btScalar& t, btVector3& normal,
                     bool& handled);

    /// Test() for a box of half extents `half` (its margin included).
    static bool BoxHit(const btVector3& half, const btTransform& world, const btVector3& from,
                       const btVector3& dir, btScalar maxT, btScalar& t, btVector3& normal);

    /// A triangle (corner v0, edges e1 and e2) hit from either side nearer than `best`: the
    /// distance along the unit `dir` (Möller-Trumbore).
    static bool Triangle(const btVector3& v0, const btVector3& e1, const btVector3& e2,
                         const btVector3& from, const btVector3& dir, btScalar best, btScalar& t) {
        const btVector3 p = dir.cross(e2);
        const btScalar det = e1.dot(p);
        if (std::fabs(det) < 1e-12f) return false;
        const btScalar inv = 1 / det;
        const btVector3 s = from - v0;
        const btScalar u = s.dot(p) * inv;
        if (u < 0 || u > 1) return false;
        const btVector3 q = s.cross(e1);
        const btScalar w = dir.dot(q) * inv;
        if (w < 0 || u + w > 1) return false;
        t = e2.dot(q) * inv;
        return t >= 0 && t < best;
    }
    /// The unit normal of a triangle with edges e1 and e2, turned to face a ray along `dir`.
    static btVector3 FacingNormal(const btVector3& e1, const btVector3& e2, const btVector3& dir) {
        btVector3 n = e1.cross(e2);
        if (n.fuzzyZero()) n = btVector3(0, 1, 0);
        n.normalize();
        return n.dot(dir) > 0 ? -n : n;
    }

    /// `basis` transposed times `v` (into the frame) and `basis` times `v` (out of it): Bullet's
    /// products, the same terms in the same order, without the transposed copy or a call.
    static btVector3 IntoFrame(const btMatrix3x3& basis, const btVector3& v) {
#if defined(__SSE2__)
        // Lane i: row 0's part i times v.x, plus row 1's times v.y, plus row 2's times v.z.
        __m128 r =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(basis[0].m_floats), _mm_set1_ps(v.x())),
                                  _mm_mul_ps(_mm_loadu_ps(basis[1].m_floats), _mm_set1_ps(v.y()))),
                       _mm_mul_ps(_mm_loadu_ps(basis[2].m_floats), _mm_set1_ps(v.z())));
        r = _mm_movelh_ps(r, _mm_unpackhi_ps(r, _mm_setzero_ps()));  // w 0, as btVector3's own
        btVector3 out;
        _mm_storeu_ps(out.m_floats, r);
        return out;
#else
        return btVector3(basis.tdotx(v), basis.tdoty(v), basis.tdotz(v));
#endif
    }
    static btVector3 OutOfFrame(const btMatrix3x3& basis, const btVector3& v) {
        return btVector3(basis[0].dot(v), basis[1].dot(v), basis[2].dot(v));
    }

  private:
    static bool Inside(const btVector3& half, const btVector3& o) {
        return std::fabs(o.x()) <= half.x() && std::fabs(o.y()) <= half.y() &&
               std::fabs(o.z()) <= half.z();
    }
    static bool Box(const btVector3& half, const btVector3& o, const btVector3& d, btScalar maxT,
                    btScalar& t, btVector3& n);
    // A ray from outside the box that surely misses it.
    static bool Leaves(const btVector3& half, const btVector3& o, const btVector3& d);
    // Box() for an origin outside the box, the ray not leaving it.
    static bool Slabs(const btVector3& half, const btVector3& o, const btVector3& d, btScalar maxT,
                      btScalar& t, btVector3& n);
    static bool Sphere(btScalar r, const btVector3& o, const btVector3& d, btScalar maxT,
                       btScalar& t, btVector3& n);
    static bool Capsule(btScalar r, btScalar halfHeight, int axis, const btVector3& o,
                        const btVector3& d, btScalar maxT, btScalar& t, btVector3& n);
};

}  // namespace paddock
