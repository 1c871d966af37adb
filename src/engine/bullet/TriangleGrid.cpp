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
// Corners this far out (or infinite, or NaN) would stretch the grid past any count of cells;
// such a triangle is left out, as one with a corner outside the vertex list is.
constexpr float kMaxCoordinate = 1.0e15f;
bool Placeable(const btVector3 (&p)[3]) {
    for (const btVector3& v : p) {
        for (int a = 0; a < 3; ++a) {
            if (!(std::fabs(v[a]) <= kMaxCoordinate)) return false;
        }
    }
    return true;
}
}  // namespace

TriangleGrid::TriangleGrid(const std::vector<btScalar>& v, const std::vector<int>& idx)
    : TriangleGrid(v.data(), v.size() / 3, 3, btVector3(1, 1, 1), idx.data(), idx.size()) {}

TriangleGrid::TriangleGrid(const float* vertices, size_t vertexCount, size_t stride,
                           const btVector3& scale, const int* indices, size_t indexCount)
    : vertices_(vertices),
      indices_(indices),
      stride_(stride),
      scale_(scale),
      plain_(stride == 3 && scale.x() == 1 && scale.y() == 1 && scale.z() == 1) {
    size_t n = indexCount / 3;
    // A triangle with a corner outside the vertex list is left out of every cell.
    std::vector<uint8_t> usable(n, 1);
    for (size_t i = 0; i < n * 3; ++i) {
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertexCount) usable[i / 3] = 0;
    }
    triangles_ = static_cast<uint32_t>(n);
    float lox = std::numeric_limits<float>::max(), loz = lox, hix = -lox, hiz = -lox;
    std::vector<float> extents;
    extents.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (!usable[i]) continue;
        btVector3 p[3];
        for (int k = 0; k < 3; ++k) p[k] = Corner(static_cast<uint32_t>(i), k);
        if (!Placeable(p)) {
            usable[i] = 0;
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            lox = std::min(lox, p[k].x());
            hix = std::max(hix, p[k].x());
            loz = std::min(loz, p[k].z());
            hiz = std::max(hiz, p[k].z());
        }
        btVector3 lo = p[0], hi = p[0];
        lo.setMin(p[1]);
        lo.setMin(p[2]);
        hi.setMax(p[1]);
        hi.setMax(p[2]);
        extents.push_back(std::max(hi.x() - lo.x(), hi.z() - lo.z()));
    }
    if (extents.empty()) {
        triangles_ = 0;
        return;
    }
    // Cells about twice the typical triangle, so that a triangle touches few cells.
    const size_t mid = extents.size() / 2;
    std::nth_element(extents.begin(), extents.begin() + mid, extents.end());
    float cell = std::clamp(extents[mid] * 2.0f, 0.5f, 64.0f);
    float w = std::max(hix - lox, 1e-3f), d = std::max(hiz - loz, 1e-3f);
    while (double(w / cell + 1) * double(d / cell + 1) > kMaxCells) cell *= 1.5f;
    cell_ = cell;
    x0_ = lox;
    z0_ = loz;
    nx_ = static_cast<int>(w / cell) + 1;
    nz_ = static_cast<int>(d / cell) + 1;
    margin_ = GridWalk::OneCellMargin(std::max({std::fabs(x0_), std::fabs(x0_ + nx_ * cell_),
                                                std::fabs(z0_), std::fabs(z0_ + nz_ * cell_)}) +
                                      cell_);
    size_t cells = static_cast<size_t>(nx_) * nz_;
    cellLo_.assign(cells, std::numeric_limits<float>::max());
    cellHi_.assign(cells, -std::numeric_limits<float>::max());
    // Two passes (count, fill): each triangle goes to every cell of its bounding rectangle.
    std::vector<uint32_t> count(cells + 1, 0);
    auto span = [&](uint32_t tri, int& ax, int& bx, int& az, int& bz, float& ylo, float& yhi) {
        const btVector3 p0 = Corner(tri, 0), p1 = Corner(tri, 1), p2 = Corner(tri, 2);
        float lx = std::min({p0.x(), p1.x(), p2.x()}), hx = std::max({p0.x(), p1.x(), p2.x()});
        float lz = std::min({p0.z(), p1.z(), p2.z()}), hz = std::max({p0.z(), p1.z(), p2.z()});
        ylo = std::min({p0.y(), p1.y(), p2.y()});
        yhi = std::max({p0.y(), p1.y(), p2.y()});
        ax = std::clamp(static_cast<int>((lx - x0_) / cell_), 0, nx_ - 1);
        bx = std::clamp(static_cast<int>((hx - x0_) / cell_), 0, nx_ - 1);
        az = std::clamp(static_cast<int>((lz - z0_) / cell_), 0, nz_ - 1);
        bz = std::clamp(static_cast<int>((hz - z0_) / cell_), 0, nz_ - 1);
    };
    for (uint32_t i = 0; i < n; ++i) {
        if (!usable[i]) continue;
        int ax, bx, az, bz;
        float ylo, yhi;
        span(i, ax, bx, az, bz, ylo, yhi);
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
    for (uint32_t i = 0; i < n; ++i) {
        if (!usable[i]) continue;
        int ax, bx, az, bz;
        float ylo, yhi;
        span(i, ax, bx, az, bz, ylo, yhi);
        for (int z = az; z <= bz; ++z) {
            for (int x = ax; x <= bx; ++x) cellTris_[count[static_cast<size_t>(z) * nx_ + x]++] = i;
        }
    }
}

bool TriangleGrid::TestCell(int cell, const btVector3& from, const btVector3& dir, btScalar& best,
                            int& hit) const {
    return plain_ ? TestCellAs<true>(cell, from, dir, best, hit)
                  : TestCellAs<false>(cell, from, dir, best, hit);
}

template <bool kPlain>
bool TriangleGrid::TestCellAs(int cell, const btVector3& from, const btVector3& dir, btScalar& best,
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
    const __m128 scale = _mm_setr_ps(scale_.x(), scale_.y(), scale_.z(), 0);
    auto CornerLanes = [&](uint32_t tri, int c) {
        // Twelve bytes, x and y then z: a corner may be the last thing in its array.
        const float* p =
            vertices_ + static_cast<size_t>(indices_[tri * 3 + c]) * (kPlain ? size_t{3} : stride_);
        const __m128 xy = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p));
        const __m128 v = _mm_movelh_ps(xy, _mm_load_ss(p + 2));
        // A unit scale leaves every value as it is (a NaN, whatever its bits, is no hit).
        return kPlain ? v : _mm_mul_ps(v, scale);
    };
    for (; k < end; k += 4) {
        // A last group of fewer than four repeats its last triangle: a repeat comes after the
        // one it repeats and gives the same distance, which is then not nearer.
        const uint32_t last = end - 1;
        const uint32_t i0 = cellTris_[k], i1 = cellTris_[std::min(k + 1, last)],
                       i2 = cellTris_[std::min(k + 2, last)], i3 = cellTris_[std::min(k + 3, last)];
        // Each corner as it is read (scaled), then the edges from the first: the same products
        // and differences as one triangle at a time.
        __m128 vx = CornerLanes(i0, 0), vy = CornerLanes(i1, 0), vz = CornerLanes(i2, 0),
               vw = CornerLanes(i3, 0);
        _MM_TRANSPOSE4_PS(vx, vy, vz, vw);
        __m128 ax = CornerLanes(i0, 1), ay = CornerLanes(i1, 1), az = CornerLanes(i2, 1),
               aw = CornerLanes(i3, 1);
        _MM_TRANSPOSE4_PS(ax, ay, az, aw);
        __m128 bx = CornerLanes(i0, 2), by = CornerLanes(i1, 2), bz = CornerLanes(i2, 2),
               bw = CornerLanes(i3, 2);
        _MM_TRANSPOSE4_PS(bx, by, bz, bw);
        ax = _mm_sub_ps(ax, vx);
        ay = _mm_sub_ps(ay, vy);
        az = _mm_sub_ps(az, vz);
        bx = _mm_sub_ps(bx, vx);
        by = _mm_sub_ps(by, vy);
        bz = _mm_sub_ps(bz, vz);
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
                hit = static_cast<int>(cellTris_[std::min(k + l, last)]);
                found = true;
            }
        }
    }
#else
    for (; k < end; ++k) {
        const uint32_t tri = cellTris_[k];
        const btVector3 v0 = Corner(tri, 0);
        btScalar t;
        if (!RayShapes::Triangle(v0, Corner(tri, 1) - v0, Corner(tri, 2) - v0, from, dir, best, t))
            continue;
        best = t;
        hit = static_cast<int>(cellTris_[k]);
        found = true;
    }
#endif
    return found;
}

bool TriangleGrid::Raycast(const btVector3& from, const btVector3& dir, btScalar maxT, btScalar& t,
                           btVector3& normal, int& triangle) const {
    if (triangles_ == 0 || nx_ == 0) return false;
    // Cell by cell; a hit that lies before the next cell ends the walk.
    btScalar best = maxT;
    int hit = -1;
    auto visit = [&](int cx, int cz, btScalar tIn, btScalar tOut) {
        const int c = cz * nx_ + cx;
        if (cellStart_[c] != cellStart_[c + 1]) {
            // Only when the ray's height over this stretch meets the cell's triangles.
            const btScalar ya = from.y() + dir.y() * tIn, yb = from.y() + dir.y() * tOut;
            if (std::max(ya, yb) >= cellLo_[c] - 1e-4f && std::min(ya, yb) <= cellHi_[c] + 1e-4f) {
                TestCell(c, from, dir, best, hit);
            }
        }
        return hit >= 0 && best <= tOut;
    };
    int ix, iz;
    if (GridWalk::OneCell(x0_, z0_, cell_, cell_, nx_, nz_, from, dir, maxT, margin_, ix, iz)) {
        visit(ix, iz, 0, maxT);
    } else {
        btScalar t0, t1;
        if (!GridWalk::Clip(x0_, z0_, x0_ + nx_ * cell_, z0_ + nz_ * cell_, from, dir, maxT, t0,
                            t1)) {
            return false;
        }
        GridWalk::Walk(x0_, z0_, cell_, cell_, nx_, nz_, from, dir, t0, t1, visit);
    }
    if (hit < 0) return false;
    t = best;
    const btVector3 v0 = Corner(static_cast<uint32_t>(hit), 0);
    normal = RayShapes::FacingNormal(Corner(static_cast<uint32_t>(hit), 1) - v0,
                                     Corner(static_cast<uint32_t>(hit), 2) - v0, dir);
    triangle = hit;
    return true;
}

}  // namespace paddock
