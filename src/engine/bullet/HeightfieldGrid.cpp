#include "engine/bullet/HeightfieldGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

template <class Visit>
void HeightfieldGrid::Walk(btScalar x0, btScalar z0, btScalar cx, btScalar cz, int nx, int nz,
                           const btVector3& from, const btVector3& dir, btScalar tStart,
                           btScalar tEnd, Visit&& visit) {
    const btScalar sx = from.x() + dir.x() * tStart, sz = from.z() + dir.z() * tStart;
    int ix = std::clamp(static_cast<int>(std::floor((sx - x0) / cx)), 0, nx - 1);
    int iz = std::clamp(static_cast<int>(std::floor((sz - z0) / cz)), 0, nz - 1);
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

bool HeightfieldGrid::TestCell(int x, int z, const btVector3& from, const btVector3& dir,
                               btScalar& best, int& hit) const {
    const btVector3 a = Vertex(x, z), b = Vertex(x + 1, z), c = Vertex(x, z + 1),
                    d = Vertex(x + 1, z + 1);
    const btVector3* tris[2][3] = {{&a, &b, &c}, {&b, &d, &c}};
    bool found = false;
    for (int k = 0; k < 2; ++k) {
        // Möller-Trumbore, both faces.
        const btVector3& v0 = *tris[k][0];
        const btVector3 e1 = *tris[k][1] - v0, e2 = *tris[k][2] - v0;
        const btVector3 p = dir.cross(e2);
        const btScalar det = e1.dot(p);
        if (std::fabs(det) < 1e-12f) continue;
        const btScalar inv = 1 / det;
        const btVector3 s = from - v0;
        const btScalar u = s.dot(p) * inv;
        if (u < 0 || u > 1) continue;
        const btVector3 q = s.cross(e1);
        const btScalar w = dir.dot(q) * inv;
        if (w < 0 || u + w > 1) continue;
        const btScalar t = e2.dot(q) * inv;
        if (t < 0 || t >= best) continue;
        best = t;
        hit = (z * cells_ + x) * 2 + k;
        found = true;
    }
    return found;
}

bool HeightfieldGrid::Raycast(const btVector3& from, const btVector3& dir, btScalar maxT,
                              btScalar& t, btVector3& normal, int& triangle) const {
    if (cells_ < 1) return false;
    // Clip the ray to the field's rectangle.
    btScalar t0 = 0, t1 = maxT;
    const btScalar hi[2] = {cells_ * cellX_, cells_ * cellZ_};
    const btScalar o[2] = {from.x(), from.z()}, d[2] = {dir.x(), dir.z()};
    for (int a = 0; a < 2; ++a) {
        if (std::fabs(d[a]) < 1e-12f) {
            if (o[a] < 0 || o[a] > hi[a]) return false;
            continue;
        }
        btScalar ta = (0 - o[a]) / d[a], tb = (hi[a] - o[a]) / d[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    btScalar best = maxT;
    int hit = -1;
    const float slack = 1e-4f;
    auto overlaps = [&](btScalar tIn, btScalar tOut, float lo, float hi) {
        const btScalar ya = from.y() + dir.y() * tIn, yb = from.y() + dir.y() * tOut;
        return std::max(ya, yb) >= lo - slack && std::min(ya, yb) <= hi + slack;
    };
    const btScalar blockX = kBlock * cellX_, blockZ = kBlock * cellZ_;
    Walk(0, 0, blockX, blockZ, blocks_, blocks_, from, dir, t0, t1,
         [&](int bx, int bz, btScalar tIn, btScalar tOut) {
             const size_t b = static_cast<size_t>(bz) * blocks_ + bx;
             if (overlaps(tIn, tOut, blockLo_[b], blockHi_[b])) {
                 // The block's own cells, over the stretch of the ray above it.
                 const int x0 = bx * kBlock, z0 = bz * kBlock;
                 const int nx = std::min(kBlock, cells_ - x0), nz = std::min(kBlock, cells_ - z0);
                 Walk(x0 * cellX_, z0 * cellZ_, cellX_, cellZ_, nx, nz, from, dir, tIn, tOut,
                      [&](int cx, int cz, btScalar cellIn, btScalar cellOut) {
                          // The cell's own corners bound its two triangles.
                          const int x = x0 + cx, z = z0 + cz;
                          const size_t row = static_cast<size_t>(z) * res_ + x;
                          const float h0 = heights_[row], h1 = heights_[row + 1],
                                      h2 = heights_[row + res_], h3 = heights_[row + res_ + 1];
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
    normal = (hit % 2 == 0) ? (b - a).cross(c - a) : (dd - b).cross(c - b);
    if (normal.fuzzyZero()) normal = btVector3(0, 1, 0);
    normal.normalize();
    if (normal.dot(dir) > 0) normal = -normal;
    triangle = hit;
    return true;
}

}  // namespace paddock
