#include "engine/bullet/TriangleGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include "engine/bullet/GridWalk.h"
#include "engine/bullet/RayShapes.h"

namespace paddock {

namespace {
// Cells at most this many: a huge sparse mesh gets larger cells.
constexpr double kMaxCells = 1.0e6;
}  // namespace

TriangleGrid::TriangleGrid(const std::vector<btScalar>& v, const std::vector<int>& idx) {
    size_t n = idx.size() / 3;
    tris_.reserve(n);
    float lox = std::numeric_limits<float>::max(), loz = lox, hix = -lox, hiz = -lox;
    std::vector<float> extents;
    extents.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        btVector3 p[3];
        for (int k = 0; k < 3; ++k) {
            size_t j = static_cast<size_t>(idx[i * 3 + k]) * 3;
            p[k] = btVector3(v[j], v[j + 1], v[j + 2]);
            lox = std::min(lox, p[k].x());
            hix = std::max(hix, p[k].x());
            loz = std::min(loz, p[k].z());
            hiz = std::max(hiz, p[k].z());
        }
        tris_.push_back({p[0], p[1] - p[0], p[2] - p[0]});
        btVector3 lo = p[0], hi = p[0];
        lo.setMin(p[1]);
        lo.setMin(p[2]);
        hi.setMax(p[1]);
        hi.setMax(p[2]);
        extents.push_back(std::max(hi.x() - lo.x(), hi.z() - lo.z()));
    }
    if (n == 0) return;
    // Cells about twice the typical triangle, so that a triangle touches few cells.
    std::nth_element(extents.begin(), extents.begin() + n / 2, extents.end());
    float cell = std::clamp(extents[n / 2] * 2.0f, 0.5f, 64.0f);
    float w = std::max(hix - lox, 1e-3f), d = std::max(hiz - loz, 1e-3f);
    while (double(w / cell + 1) * double(d / cell + 1) > kMaxCells) cell *= 1.5f;
    cell_ = cell;
    x0_ = lox;
    z0_ = loz;
    nx_ = static_cast<int>(w / cell) + 1;
    nz_ = static_cast<int>(d / cell) + 1;
    size_t cells = static_cast<size_t>(nx_) * nz_;
    cellLo_.assign(cells, std::numeric_limits<float>::max());
    cellHi_.assign(cells, -std::numeric_limits<float>::max());
    // Two passes (count, fill): each triangle goes to every cell of its bounding rectangle.
    std::vector<uint32_t> count(cells + 1, 0);
    auto span = [&](const Tri& t, int& ax, int& bx, int& az, int& bz, float& ylo, float& yhi) {
        btVector3 p1 = t.v0 + t.e1, p2 = t.v0 + t.e2;
        float lx = std::min({t.v0.x(), p1.x(), p2.x()}), hx = std::max({t.v0.x(), p1.x(), p2.x()});
        float lz = std::min({t.v0.z(), p1.z(), p2.z()}), hz = std::max({t.v0.z(), p1.z(), p2.z()});
        ylo = std::min({t.v0.y(), p1.y(), p2.y()});
        yhi = std::max({t.v0.y(), p1.y(), p2.y()});
        ax = std::clamp(static_cast<int>((lx - x0_) / cell_), 0, nx_ - 1);
        bx = std::clamp(static_cast<int>((hx - x0_) / cell_), 0, nx_ - 1);
        az = std::clamp(static_cast<int>((lz - z0_) / cell_), 0, nz_ - 1);
        bz = std::clamp(static_cast<int>((hz - z0_) / cell_), 0, nz_ - 1);
    };
    for (const Tri& t : tris_) {
        int ax, bx, az, bz;
        float ylo, yhi;
        span(t, ax, bx, az, bz, ylo, yhi);
        for (int z = az; z <= bz; ++z) {
            for (int x = ax; x <= bx; ++x) {
                size_t c = static_cast<size_t>(z) * nx_ + x;
                ++count[c + 1];
                cellLo_[c] = std::min(cellLo_[c], ylo);
                cellHi_[c] = std::max(cellHi_[c], yhi);
            }
        }
    }
    for (size_t c = 0; c < cells; ++c) count[c + 1] += count[c];
    cellStart_ = count;
    cellTris_.resize(count[cells]);
    for (uint32_t i = 0; i < tris_.size(); ++i) {
        int ax, bx, az, bz;
        float ylo, yhi;
        span(tris_[i], ax, bx, az, bz, ylo, yhi);
        for (int z = az; z <= bz; ++z) {
            for (int x = ax; x <= bx; ++x) cellTris_[count[static_cast<size_t>(z) * nx_ + x]++] = i;
        }
    }
}

bool TriangleGrid::TestCell(int cell, const btVector3& from, const btVector3& dir, btScalar& best,
                            int& hit) const {
    bool found = false;
    uint32_t k = cellStart_[cell];
    const uint32_t end = cellStart_[cell + 1];
#if defined(__SSE2__)
    // Four triangles at once: each lane does the very operations of RayShapes::Triangle in its
    // order (IEEE single precision gives the same bits in a vector lane as in a scalar), so the
    // answers are those of the one-by-one loop below. Only the choice of the nearest, which
    // depends on the hits before it, is made lane by lane in the cell's order.
    const __m128 dx = _mm_set1_ps(dir.x()), dy = _mm_set1_ps(dir.y()), dz = _mm_set1_ps(dir.z());
    const __m128 fx = _mm_set1_ps(from.x()), fy = _mm_set1_ps(from.y()), fz = _mm_set1_ps(from.z());
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 tiny = _mm_set1_ps(1e-12f);
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    for (; k + 4 <= end; k += 4) {
        const Tri& t0 = tris_[cellTris_[k]];
        const Tri& t1 = tris_[cellTris_[k + 1]];
        const Tri& t2 = tris_[cellTris_[k + 2]];
        const Tri& t3 = tris_[cellTris_[k + 3]];
        __m128 vx = _mm_loadu_ps(&t0.v0.x()), vy = _mm_loadu_ps(&t1.v0.x()),
               vz = _mm_loadu_ps(&t2.v0.x()), vw = _mm_loadu_ps(&t3.v0.x());
        _MM_TRANSPOSE4_PS(vx, vy, vz, vw);
        __m128 ax = _mm_loadu_ps(&t0.e1.x()), ay = _mm_loadu_ps(&t1.e1.x()),
               az = _mm_loadu_ps(&t2.e1.x()), aw = _mm_loadu_ps(&t3.e1.x());
        _MM_TRANSPOSE4_PS(ax, ay, az, aw);
        __m128 bx = _mm_loadu_ps(&t0.e2.x()), by = _mm_loadu_ps(&t1.e2.x()),
               bz = _mm_loadu_ps(&t2.e2.x()), bw = _mm_loadu_ps(&t3.e2.x());
        _MM_TRANSPOSE4_PS(bx, by, bz, bw);
        // p = dir x e2, det = e1 . p
        const __m128 px = _mm_sub_ps(_mm_mul_ps(dy, bz), _mm_mul_ps(dz, by));
        const __m128 py = _mm_sub_ps(_mm_mul_ps(dz, bx), _mm_mul_ps(dx, bz));
        const __m128 pz = _mm_sub_ps(_mm_mul_ps(dx, by), _mm_mul_ps(dy, bx));
        const __m128 det =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(ax, px), _mm_mul_ps(ay, py)), _mm_mul_ps(az, pz));
        const __m128 inv = _mm_div_ps(one, det);
        // s = from - v0, u = (s . p) / det
        const __m128 sx = _mm_sub_ps(fx, vx), sy = _mm_sub_ps(fy, vy), sz = _mm_sub_ps(fz, vz);
        const __m128 u = _mm_mul_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(sx, px), _mm_mul_ps(sy, py)), _mm_mul_ps(sz, pz)),
            inv);
        // q = s x e1, w = (dir . q) / det, t = (e2 . q) / det
        const __m128 qx = _mm_sub_ps(_mm_mul_ps(sy, az), _mm_mul_ps(sz, ay));
        const __m128 qy = _mm_sub_ps(_mm_mul_ps(sz, ax), _mm_mul_ps(sx, az));
        const __m128 qz = _mm_sub_ps(_mm_mul_ps(sx, ay), _mm_mul_ps(sy, ax));
        const __m128 w = _mm_mul_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, qx), _mm_mul_ps(dy, qy)), _mm_mul_ps(dz, qz)),
            inv);
        const __m128 t = _mm_mul_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(bx, qx), _mm_mul_ps(by, qy)), _mm_mul_ps(bz, qz)),
            inv);
        // The scalar test's rejections, each a comparison that is false for NaN as there.
        __m128 out = _mm_cmplt_ps(_mm_and_ps(det, absMask), tiny);
        out = _mm_or_ps(out, _mm_or_ps(_mm_cmplt_ps(u, zero), _mm_cmpgt_ps(u, one)));
        out = _mm_or_ps(out, _mm_or_ps(_mm_cmplt_ps(w, zero), _mm_cmpgt_ps(_mm_add_ps(u, w), one)));
        const int lanes = _mm_movemask_ps(_mm_andnot_ps(out, _mm_cmpge_ps(t, zero)));
        if (lanes == 0) continue;
        alignas(16) float ts[4];
        _mm_store_ps(ts, t);
        for (int l = 0; l < 4; ++l) {
            if ((lanes >> l & 1) && ts[l] < best) {
                best = ts[l];
                hit = static_cast<int>(cellTris_[k + l]);
                found = true;
            }
        }
    }
#endif
    for (; k < end; ++k) {
        const Tri& tr = tris_[cellTris_[k]];
        btScalar t;
        if (!RayShapes::Triangle(tr.v0, tr.e1, tr.e2, from, dir, best, t)) continue;
        best = t;
        hit = static_cast<int>(cellTris_[k]);
        found = true;
    }
    return found;
}

bool TriangleGrid::Raycast(const btVector3& from, const btVector3& dir, btScalar maxT, btScalar& t,
                           btVector3& normal, int& triangle) const {
    if (tris_.empty()) return false;
    btScalar t0, t1;
    if (!GridWalk::Clip(x0_, z0_, x0_ + nx_ * cell_, z0_ + nz_ * cell_, from, dir, maxT, t0, t1)) {
        return false;
    }
    // Cell by cell; a hit that lies before the next cell ends the walk.
    btScalar best = maxT;
    int hit = -1;
    GridWalk::Walk(x0_, z0_, cell_, cell_, nx_, nz_, from, dir, t0, t1,
                   [&](int cx, int cz, btScalar tIn, btScalar tOut) {
                       const int c = cz * nx_ + cx;
                       if (cellStart_[c] != cellStart_[c + 1]) {
                           // Only when the ray's height over this stretch meets the cell's
                           // triangles.
                           const btScalar ya = from.y() + dir.y() * tIn,
                                          yb = from.y() + dir.y() * tOut;
                           if (std::max(ya, yb) >= cellLo_[c] - 1e-4f &&
                               std::min(ya, yb) <= cellHi_[c] + 1e-4f) {
                               TestCell(c, from, dir, best, hit);
                           }
                       }
                       return hit >= 0 && best <= tOut;
                   });
    if (hit < 0) return false;
    t = best;
    normal = RayShapes::FacingNormal(tris_[hit].e1, tris_[hit].e2, dir);
    triangle = hit;
    return true;
}

}  // namespace paddock
