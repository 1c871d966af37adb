#include "engine/bullet/HeightfieldGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/bullet/GridWalk.h"
#include "engine/bullet/RayShapes.h"

namespace paddock {

HeightfieldGrid::HeightfieldGrid(const std::vector<float>& heights, int res, float cellX,
                                 float cellZ, float heightScale)
    : heights_(heights.data()),
      res_(res),
      cells_(res - 1),
      cellX_(cellX),
      cellZ_(cellZ),
      heightScale_(heightScale) {
    blocks_ = (cells_ + kBlock - 1) / kBlock;
    blockLo_.assign(static_cast<size_t>(blocks_) * blocks_, std::numeric_limits<float>::max());
    blockHi_.assign(blockLo_.size(), -std::numeric_limits<float>::max());
    for (int bz = 0; bz < blocks_; ++bz) {
        for (int bx = 0; bx < blocks_; ++bx) {
            const size_t b = static_cast<size_t>(bz) * blocks_ + bx;
            const int x1 = std::min((bx + 1) * kBlock, cells_),
                      z1 = std::min((bz + 1) * kBlock, cells_);
            for (int z = bz * kBlock; z <= z1; ++z) {
                for (int x = bx * kBlock; x <= x1; ++x) {
                    const float h = heights_[static_cast<size_t>(z) * res_ + x] * heightScale_;
                    blockLo_[b] = std::min(blockLo_[b], h);
                    blockHi_[b] = std::max(blockHi_[b], h);
                }
            }
        }
    }
}

bool HeightfieldGrid::TestCell(int x, int z, const btVector3& from, const btVector3& dir,
                               btScalar& best, int& hit) const {
    const btVector3 a = Vertex(x, z), b = Vertex(x + 1, z), c = Vertex(x, z + 1),
                    d = Vertex(x + 1, z + 1);
    const btVector3* tris[2][3] = {{&a, &b, &c}, {&b, &d, &c}};
    bool found = false;
    for (int k = 0; k < 2; ++k) {
        const btVector3& v0 = *tris[k][0];
        btScalar t;
        if (!RayShapes::Triangle(v0, *tris[k][1] - v0, *tris[k][2] - v0, from, dir, best, t)) {
            continue;
        }
        best = t;
        hit = (z * cells_ + x) * 2 + k;
        found = true;
    }
    return found;
}

float HeightfieldGrid::HighestUnder(btScalar x0, btScalar z0, btScalar x1, btScalar z1) const {
    // The blocks as Clear() finds them: the same steps on a wider stretch give the same blocks
    // or more.
    float hi = -std::numeric_limits<float>::max();
    if (cells_ < 1) return hi;
    const btScalar blockX = kBlock * cellX_, blockZ = kBlock * cellZ_;
    auto block = [this](btScalar v, btScalar size) {
        return GridWalk::CellIndex(v / size, blocks_);
    };
    const int bx0 = block(x0 - kMargin, blockX), bx1 = block(x1 + kMargin, blockX);
    const int bz0 = block(z0 - kMargin, blockZ), bz1 = block(z1 + kMargin, blockZ);
    for (int bz = bz0; bz <= bz1; ++bz) {
        for (int bx = bx0; bx <= bx1; ++bx) {
            hi = std::max(hi, blockHi_[static_cast<size_t>(bz) * blocks_ + bx]);
        }
    }
    return hi;
}

inline bool HeightfieldGrid::Clear(const btVector3& from, const btVector3& dir, btScalar t0,
                                   btScalar t1, float slack) const {
    // The blocks under the ray's whole stretch, widened by the margin.
    const btScalar ya = from.y() + dir.y() * t0, yb = from.y() + dir.y() * t1;
    int bx0, bx1, bz0, bz1;
#if defined(__SSE2__)
    // x and z side by side: each lane does the scalar steps below, with their bits (the
    // operands of min and max in the order that keeps std::min's and std::max's choice).
    const __m128 f = _mm_setr_ps(from.x(), from.z(), 0, 0), d = _mm_setr_ps(dir.x(), dir.z(), 0, 0);
    const __m128 a = _mm_add_ps(f, _mm_mul_ps(d, _mm_set1_ps(t0)));
    const __m128 b = _mm_add_ps(f, _mm_mul_ps(d, _mm_set1_ps(t1)));
    const __m128 lohi = _mm_movelh_ps(_mm_sub_ps(_mm_min_ps(b, a), _mm_set1_ps(kMargin)),
                                      _mm_add_ps(_mm_max_ps(b, a), _mm_set1_ps(kMargin)));
    const __m128 size =
        _mm_setr_ps(kBlock * cellX_, kBlock * cellZ_, kBlock * cellX_, kBlock * cellZ_);
    // CellIndex(): a NaN or a negative goes to 0 (maxps keeps its second operand then).
    const __m128i cell =
        _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(_mm_div_ps(lohi, size), _mm_setzero_ps()),
                                    _mm_set1_ps(static_cast<btScalar>(blocks_ - 1))));
    bx0 = _mm_cvtsi128_si32(cell);
    bz0 = _mm_cvtsi128_si32(_mm_shuffle_epi32(cell, _MM_SHUFFLE(1, 1, 1, 1)));
    bx1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(cell, _MM_SHUFFLE(2, 2, 2, 2)));
    bz1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(cell, _MM_SHUFFLE(3, 3, 3, 3)));
#else
    const btScalar xa = from.x() + dir.x() * t0, xb = from.x() + dir.x() * t1;
    const btScalar za = from.z() + dir.z() * t0, zb = from.z() + dir.z() * t1;
    const btScalar blockX = kBlock * cellX_, blockZ = kBlock * cellZ_;
    auto block = [this](btScalar v, btScalar size) {
        return GridWalk::CellIndex(v / size, blocks_);
    };
    bx0 = block(std::min(xa, xb) - kMargin, blockX);
    bx1 = block(std::max(xa, xb) + kMargin, blockX);
    bz0 = block(std::min(za, zb) - kMargin, blockZ);
    bz1 = block(std::max(za, zb) + kMargin, blockZ);
#endif
    float lo, hi;
    if (bx0 == bx1 && bz0 == bz1) {
        // Mostly one block (a short ray). Its range as it is: a NaN there only lets the walk
        // in, which then passes the block by as well.
        const size_t b = static_cast<size_t>(bz0) * blocks_ + bx0;
        lo = blockLo_[b];
        hi = blockHi_[b];
    } else {
        lo = std::numeric_limits<float>::max();
        hi = -lo;
        for (int bz = bz0; bz <= bz1; ++bz) {
            for (int bx = bx0; bx <= bx1; ++bx) {
                const size_t b = static_cast<size_t>(bz) * blocks_ + bx;
                lo = std::min(lo, blockLo_[b]);
                hi = std::max(hi, blockHi_[b]);
            }
        }
    }
    return std::min(ya, yb) > hi + slack + kMargin || std::max(ya, yb) < lo - slack - kMargin;
}

bool HeightfieldGrid::Raycast(const btVector3& from, const btVector3& dir, btScalar maxT,
                              btScalar& t, btVector3& normal, int& triangle) const {
    // Most rays pass high over the field: the blocks under the whole ray tell so at once, and
    // the walk's own set-up is not made for them.
    if (cells_ < 1 || Clear(from, dir, 0, maxT, kSlack)) return false;
    return Walk(from, dir, maxT, t, normal, triangle);
}

bool HeightfieldGrid::Walk(const btVector3& from, const btVector3& dir, btScalar maxT, btScalar& t,
                           btVector3& normal, int& triangle) const {
    const float slack = kSlack;
    btScalar t0, t1;
    if (!GridWalk::Clip(0, 0, cells_ * cellX_, cells_ * cellZ_, from, dir, maxT, t0, t1)) {
        return false;
    }
    btScalar best = maxT;
    int hit = -1;
    auto overlaps = [&](btScalar tIn, btScalar tOut, float lo, float hi) {
        const btScalar ya = from.y() + dir.y() * tIn, yb = from.y() + dir.y() * tOut;
        return std::max(ya, yb) >= lo - slack && std::min(ya, yb) <= hi + slack;
    };
    const btScalar blockX = kBlock * cellX_, blockZ = kBlock * cellZ_;
    GridWalk::Walk(
        0, 0, blockX, blockZ, blocks_, blocks_, from, dir, t0, t1,
        [&](int bx, int bz, btScalar tIn, btScalar tOut) {
            const size_t b = static_cast<size_t>(bz) * blocks_ + bx;
            if (overlaps(tIn, tOut, blockLo_[b], blockHi_[b])) {
                // The block's own cells, over the stretch of the ray above it.
                const int x0 = bx * kBlock, z0 = bz * kBlock;
                const int nx = std::min(kBlock, cells_ - x0), nz = std::min(kBlock, cells_ - z0);
                GridWalk::Walk(x0 * cellX_, z0 * cellZ_, cellX_, cellZ_, nx, nz, from, dir, tIn,
                               tOut, [&](int cx, int cz, btScalar cellIn, btScalar cellOut) {
                                   // The cell's own corners bound its two triangles.
                                   const int x = x0 + cx, z = z0 + cz;
                                   const size_t row = static_cast<size_t>(z) * res_ + x;
                                   const float h0 = heights_[row], h1 = heights_[row + 1],
                                               h2 = heights_[row + res_],
                                               h3 = heights_[row + res_ + 1];
                                   const float lo =
                                       std::min(std::min(h0, h1), std::min(h2, h3)) * heightScale_;
                                   const float hi =
                                       std::max(std::max(h0, h1), std::max(h2, h3)) * heightScale_;
                                   if (overlaps(cellIn, cellOut, lo, hi))
                                       TestCell(x, z, from, dir, best, hit);
                                   return hit >= 0 && best <= cellOut;
                               });
            }
            return hit >= 0 && best <= tOut;
        });
    if (hit < 0) return false;
    t = best;
    const int cell = hit / 2, x = cell % cells_, z = cell / cells_;
    const btVector3 a = Vertex(x, z), b = Vertex(x + 1, z), c = Vertex(x, z + 1),
                    dd = Vertex(x + 1, z + 1);
    normal = hit % 2 == 0 ? RayShapes::FacingNormal(b - a, c - a, dir)
                          : RayShapes::FacingNormal(dd - b, c - b, dir);
    triangle = hit;
    return true;
}

}  // namespace paddock
