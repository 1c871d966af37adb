#pragma once
// The cells of a flat grid in x and z that a ray crosses, nearest first (a 2D DDA), for the
// ray grids over static colliders, triangle meshes and height fields.
#include <LinearMath/btVector3.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace paddock {

class GridWalk {
  public:
    /// floor(f) clamped to a cell of [0, n - 1] (NaN to 0), without a call into the maths
    /// library: below n - 1 the truncation of a positive f is its floor.
    static int CellIndex(btScalar f, int n) {
        if (!(f >= 0)) return 0;
        if (f >= static_cast<btScalar>(n - 1)) return n - 1;
        return static_cast<int>(f);
    }

    /// The stretch [t0, t1] of a ray (unit `dir`, up to `maxT`) over the rectangle from
    /// (x0, z0) to (x1, z1); false when it misses.
    static bool Clip(btScalar x0, btScalar z0, btScalar x1, btScalar z1, const btVector3& from,
                     const btVector3& dir, btScalar maxT, btScalar& t0, btScalar& t1) {
        t0 = 0;
        t1 = maxT;
        const btScalar lo[2] = {x0, z0}, hi[2] = {x1, z1};
        const btScalar o[2] = {from.x(), from.z()}, d[2] = {dir.x(), dir.z()};
        for (int a = 0; a < 2; ++a) {
            if (std::fabs(d[a]) < 1e-12f) {
                if (o[a] < lo[a] || o[a] > hi[a]) return false;
                continue;
            }
            btScalar ta = (lo[a] - o[a]) / d[a], tb = (hi[a] - o[a]) / d[a];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            if (t0 > t1) return false;
        }
        return true;
    }

    /// Calls `visit(ix, iz, tIn, tOut)` for each cell of an nx × nz grid of cx × cz cells from
    /// (x0, z0) that the ray crosses between tStart and tEnd, in order, until it returns true.
    template <class Visit>
    static void Walk(btScalar x0, btScalar z0, btScalar cx, btScalar cz, int nx, int nz,
                     const btVector3& from, const btVector3& dir, btScalar tStart, btScalar tEnd,
                     Visit&& visit) {
        const btScalar sx = from.x() + dir.x() * tStart, sz = from.z() + dir.z() * tStart;
        int ix = CellIndex((sx - x0) / cx, nx);
        int iz = CellIndex((sz - z0) / cz, nz);
        const int stepX = dir.x() > 0 ? 1 : -1, stepZ = dir.z() > 0 ? 1 : -1;
        const btScalar inf = std::numeric_limits<btScalar>::infinity();
        const bool flatX = std::fabs(dir.x()) < 1e-12f, flatZ = std::fabs(dir.z()) < 1e-12f;
        btScalar tMaxX = flatX ? inf : (x0 + (ix + (stepX > 0 ? 1 : 0)) * cx - from.x()) / dir.x();
        btScalar tMaxZ = flatZ ? inf : (z0 + (iz + (stepZ > 0 ? 1 : 0)) * cz - from.z()) / dir.z();
        const btScalar tDeltaX = flatX ? inf : cx / std::fabs(dir.x());
        const btScalar tDeltaZ = flatZ ? inf : cz / std::fabs(dir.z());
        btScalar tIn = tStart;
        while (true) {
            const btScalar tOut = std::min({tMaxX, tMaxZ, tEnd});
            if (visit(ix, iz, tIn, tOut)) return;
            if (tOut >= tEnd) return;
            if (tMaxX < tMaxZ) {
                ix += stepX;
                tIn = tMaxX;
                tMaxX += tDeltaX;
                if (ix < 0 || ix >= nx) return;
            } else {
                iz += stepZ;
                tIn = tMaxZ;
                tMaxZ += tDeltaZ;
                if (iz < 0 || iz >= nz) return;
            }
        }
    }
};

}  // namespace paddock
