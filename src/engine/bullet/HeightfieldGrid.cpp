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
    // Each tile's range over its vertices, its border ones included.
    tiles_ = (cells_ + kTile - 1) / kTile;
    tileLo_.resize(static_cast<size_t>(tiles_) * tiles_);
    tileHi_.resize(tileLo_.size());
    for (int tz = 0; tz < tiles_; ++tz) {
        const int z1 = std::min((tz + 1) * kTile, cells_);
        for (int tx = 0; tx < tiles_; ++tx) {
            const int x1 = std::min((tx + 1) * kTile, cells_);
            float lo = std::numeric_limits<float>::max(), hi = -lo;
            for (int z = tz * kTile; z <= z1; ++z) {
                const float* row = heights_ + static_cast<size_t>(z) * res_;
                for (int x = tx * kTile; x <= x1; ++x) {
                    const float h = row[x] * heightScale_;
                    lo = std::min(lo, h);
                    hi = std::max(hi, h);
                }
            }
            tileLo_[static_cast<size_t>(tz) * tiles_ + tx] = lo;
            tileHi_[static_cast<size_t>(tz) * tiles_ + tx] = hi;
        }
    }
    // A block's vertices are those of its two by two tiles (fewer at the far sides), and a
    // range over them is the same whichever way they are grouped.
    static_assert(kBlock == 2 * kTile);
    blocks_ = (cells_ + kBlock - 1) / kBlock;
    blockLo_.resize(static_cast<size_t>(blocks_) * blocks_);
    blockHi_.resize(blockLo_.size());
    for (int bz = 0; bz < blocks_; ++bz) {
        for (int bx = 0; bx < blocks_; ++bx) {
            float lo = std::numeric_limits<float>::max(), hi = -lo;
            for (int tz = 2 * bz; tz <= std::min(2 * bz + 1, tiles_ - 1); ++tz) {
                for (int tx = 2 * bx; tx <= std::min(2 * bx + 1, tiles_ - 1); ++tx) {
                    lo = std::min(lo, tileLo_[static_cast<size_t>(tz) * tiles_ + tx]);
                    hi = std::max(hi, tileHi_[static_cast<size_t>(tz) * tiles_ + tx]);
                }
            }
            blockLo_[static_cast<size_t>(bz) * blocks_ + bx] = lo;
            blockHi_[static_cast<size_t>(bz) * blocks_ + bx] = hi;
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
    // The tiles as Clear() finds them: the same steps on a wider stretch give the same tiles
    // or more.
    float hi = -std::numeric_limits<float>::max();
    if (cells_ < 1) return hi;
    const btScalar tileX = kTile * cellX_, tileZ = kTile * cellZ_;
    auto tile = [this](btScalar v, btScalar size) { return GridWalk::CellIndex(v / size, tiles_); };
    const int bx0 = tile(x0 - kMargin, tileX), bx1 = tile(x1 + kMargin, tileX);
    const int bz0 = tile(z0 - kMargin, tileZ), bz1 = tile(z1 + kMargin, tileZ);
    for (int bz = bz0; bz <= bz1; ++bz) {
        for (int bx = bx0; bx <= bx1; ++bx) {
            hi = std::max(hi, tileHi_[static_cast<size_t>(bz) * tiles_ + bx]);
        }
    }
    return hi;
}

template <bool kOneTile>
inline int HeightfieldGrid::Clear(const btVector3& from, const btVector3& dir, btScalar t0,
                                  btScalar t1, float slack) const {
    // The tiles under the ray's whole stretch, widened by the margin: every cell the walk
    // could test lies in one of them.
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
    const __m128 size = _mm_setr_ps(kTile * cellX_, kTile * cellZ_, kTile * cellX_, kTile * cellZ_);
    // CellIndex(): a NaN or a negative goes to 0 (maxps keeps its second operand then).
    const __m128i cell =
        _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(_mm_div_ps(lohi, size), _mm_setzero_ps()),
                                    _mm_set1_ps(static_cast<btScalar>(tiles_ - 1))));
    bx0 = _mm_cvtsi128_si32(cell);
    bz0 = _mm_cvtsi128_si32(_mm_shuffle_epi32(cell, _MM_SHUFFLE(1, 1, 1, 1)));
    bx1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(cell, _MM_SHUFFLE(2, 2, 2, 2)));
    bz1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(cell, _MM_SHUFFLE(3, 3, 3, 3)));
#else
    const btScalar xa = from.x() + dir.x() * t0, xb = from.x() + dir.x() * t1;
    const btScalar za = from.z() + dir.z() * t0, zb = from.z() + dir.z() * t1;
    const btScalar tileX = kTile * cellX_, tileZ = kTile * cellZ_;
    auto tile = [this](btScalar v, btScalar size) { return GridWalk::CellIndex(v / size, tiles_); };
    bx0 = tile(std::min(xa, xb) - kMargin, tileX);
    bx1 = tile(std::max(xa, xb) + kMargin, tileX);
    bz0 = tile(std::min(za, zb) - kMargin, tileZ);
    bz1 = tile(std::max(za, zb) + kMargin, tileZ);
#endif
    float lo, hi;
    if (bx0 == bx1 && bz0 == bz1) {
        // Mostly one tile (a short ray). Its range as it is: a NaN there only lets the walk
        // in, which then passes the cells by as well.
        const size_t b = static_cast<size_t>(bz0) * tiles_ + bx0;
        lo = tileLo_[b];
        hi = tileHi_[b];
    } else {
        if (kOneTile) return -1;
        lo = std::numeric_limits<float>::max();
        hi = -lo;
        for (int bz = bz0; bz <= bz1; ++bz) {
            for (int bx = bx0; bx <= bx1; ++bx) {
                const size_t b = static_cast<size_t>(bz) * tiles_ + bx;
                lo = std::min(lo, tileLo_[b]);
                hi = std::max(hi, tileHi_[b]);
            }
        }
    }
    return std::min(ya, yb) > hi + slack + kMargin || std::max(ya, yb) < lo - slack - kMargin ? 1
                                                                                              : 0;
}

bool HeightfieldGrid::Raycast(const btVector3& from, const btVector3& dir, btScalar maxT,
                              btScalar& t, btVector3& normal, int& triangle) const {
    // Most rays pass high over the field: the tiles under the whole ray tell so at once, and
    // the walk's own set-up is not made for them. A short ray (a wheel's probe) lies over one
    // tile; the others are looked at apart, so that this path keeps few values.
    if (cells_ < 1) return false;
    const int clear = Clear<true>(from, dir, 0, maxT, kSlack);
    if (clear > 0) return false;
    if (clear == 0) return Walk(from, dir, maxT, t, normal, triangle);
    return ClearThenWalk(from, dir, maxT, t, normal, triangle);
}

bool HeightfieldGrid::ClearThenWalk(const btVector3& from, const btVector3& dir, btScalar maxT,
                                    btScalar& t, btVector3& normal, int& triangle) const {
    if (Clear<false>(from, dir, 0, maxT, kSlack) > 0) return false;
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
