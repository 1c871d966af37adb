#pragma once
// The cells of a flat grid in x and z that a ray crosses, nearest first (a 2D DDA), for the
// ray grids over static colliders, triangle meshes and height fields.
#include <LinearMath/btVector3.h>

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

    /// A margin for OneCell() on a grid whose corners lie within `extent` of the origin in x
    /// and z: far above the rounding of a cell's sides and of a ray's crossing points there.
    static btScalar OneCellMargin(btScalar extent) { return extent * btScalar(2e-5) + 1e-6f; }

    /// True when the ray's whole stretch [0, maxT] lies inside one cell of the grid by more
    /// than `margin` (from OneCellMargin()): Clip() over the grid's rectangle then gives 0 and
    /// maxT, and Walk() visits that cell alone, as (ix, iz, 0, maxT). A wheel's short probe
    /// is such a ray, and skips their set-up. False for a ray that nears a cell's side, leaves
    /// the grid, is not finite, or has a negative `maxT`.
    static bool OneCell(btScalar x0, btScalar z0, btScalar cx, btScalar cz, int nx, int nz,
                        const btVector3& from, const btVector3& dir, btScalar maxT, btScalar margin,
                        int& ix, int& iz) {
        if (!(maxT >= 0)) return false;
#if defined(__SSE2__)
        // x and z side by side, the start in lanes 0 and 1 and the end in lanes 2 and 3: each
        // lane does the scalar steps below, with the same bits.
        const __m128 o = _mm_setr_ps(x0, z0, x0, z0), c = _mm_setr_ps(cx, cz, cx, cz);
        const __m128 p = _mm_add_ps(_mm_setr_ps(from.x(), from.z(), from.x(), from.z()),
                                    _mm_mul_ps(_mm_setr_ps(dir.x(), dir.z(), dir.x(), dir.z()),
                                               _mm_setr_ps(0, 0, maxT, maxT)));
        // CellIndex(): a NaN or a negative goes to 0 (maxps keeps its second operand then), the
        // far end to n - 1, the rest is truncated.
        const __m128 top =
            _mm_setr_ps(static_cast<btScalar>(nx - 1), static_cast<btScalar>(nz - 1), 0, 0);
        const __m128i cell = _mm_shuffle_epi32(
            _mm_cvttps_epi32(
                _mm_min_ps(_mm_max_ps(_mm_div_ps(_mm_sub_ps(p, o), c), _mm_setzero_ps()), top)),
            _MM_SHUFFLE(1, 0, 1, 0));
        ix = _mm_cvtsi128_si32(cell);
        iz = _mm_cvtsi128_si32(_mm_shuffle_epi32(cell, _MM_SHUFFLE(1, 1, 1, 1)));
        const __m128 m = _mm_set1_ps(margin);
        const __m128 lo = _mm_add_ps(_mm_add_ps(o, _mm_mul_ps(_mm_cvtepi32_ps(cell), c)), m);
        const __m128 hi = _mm_sub_ps(
            _mm_add_ps(o, _mm_mul_ps(_mm_cvtepi32_ps(_mm_add_epi32(cell, _mm_set1_epi32(1))), c)),
            m);
        return _mm_movemask_ps(_mm_and_ps(_mm_cmplt_ps(lo, p), _mm_cmplt_ps(p, hi))) == 0xF;
#else
        // The start point and cell as Walk() finds them from tStart = 0.
        const btScalar sx = from.x() + dir.x() * btScalar(0), sz = from.z() + dir.z() * btScalar(0);
        ix = CellIndex((sx - x0) / cx, nx);
        iz = CellIndex((sz - z0) / cz, nz);
        const btScalar ex = from.x() + dir.x() * maxT, ez = from.z() + dir.z() * maxT;
        // The cell's sides as Walk() works them out.
        const btScalar loX = x0 + ix * cx, hiX = x0 + (ix + 1) * cx;
        const btScalar loZ = z0 + iz * cz, hiZ = z0 + (iz + 1) * cz;
        // Each end on its own (a NaN fails every comparison).
        const btScalar inX0 = loX + margin, inX1 = hiX - margin;
        const btScalar inZ0 = loZ + margin, inZ1 = hiZ - margin;
        return inX0 < from.x() && from.x() < inX1 && inX0 < ex && ex < inX1 && inZ0 < from.z() &&
               from.z() < inZ1 && inZ0 < ez && ez < inZ1;
#endif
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
