#include "engine/bullet/TriangleGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    for (uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
        const Tri& tr = tris_[cellTris_[k]];
        // Möller-Trumbore, both faces.
        btVector3 p = dir.cross(tr.e2);
        btScalar det = tr.e1.dot(p);
        if (std::fabs(det) < 1e-12f) continue;
        btScalar inv = 1 / det;
        btVector3 s = from - tr.v0;
        btScalar u = s.dot(p) * inv;
        if (u < 0 || u > 1) continue;
        btVector3 q = s.cross(tr.e1);
        btScalar w = dir.dot(q) * inv;
        if (w < 0 || u + w > 1) continue;
        btScalar t = tr.e2.dot(q) * inv;
        if (t < 0 || t >= best) continue;
        best = t;
        hit = static_cast<int>(cellTris_[k]);
        found = true;
    }
    return found;
}

bool TriangleGrid::Raycast(const btVector3& from, const btVector3& dir, btScalar maxT, btScalar& t,
                           btVector3& normal, int& triangle) const {
    if (tris_.empty()) return false;
    // Clip the ray to the grid's rectangle.
    btScalar t0 = 0, t1 = maxT;
    const btScalar lo[2] = {x0_, z0_}, hi[2] = {x0_ + nx_ * cell_, z0_ + nz_ * cell_};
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
    // Walk the cells the ray crosses in order (2D DDA); stop once a hit lies before the next cell.
    btVector3 start = from + dir * t0;
    int cx = std::clamp(static_cast<int>((start.x() - x0_) / cell_), 0, nx_ - 1);
    int cz = std::clamp(static_cast<int>((start.z() - z0_) / cell_), 0, nz_ - 1);
    int stepX = dir.x() > 0 ? 1 : -1, stepZ = dir.z() > 0 ? 1 : -1;
    const btScalar inf = std::numeric_limits<btScalar>::infinity();
    btScalar tMaxX = std::fabs(dir.x()) < 1e-12f
                         ? inf
                         : (x0_ + (cx + (stepX > 0 ? 1 : 0)) * cell_ - from.x()) / dir.x();
    btScalar tMaxZ = std::fabs(dir.z()) < 1e-12f
                         ? inf
                         : (z0_ + (cz + (stepZ > 0 ? 1 : 0)) * cell_ - from.z()) / dir.z();
    btScalar tDeltaX = std::fabs(dir.x()) < 1e-12f ? inf : cell_ / std::fabs(dir.x());
    btScalar tDeltaZ = std::fabs(dir.z()) < 1e-12f ? inf : cell_ / std::fabs(dir.z());
    btScalar best = maxT;
    int hit = -1;
    btScalar tIn = t0;
    while (true) {
        btScalar tOut = std::min({tMaxX, tMaxZ, t1});
        int c = cz * nx_ + cx;
        if (cellStart_[c] != cellStart_[c + 1]) {
            // Only when the ray's height over this stretch meets the cell's triangles.
            btScalar ya = from.y() + dir.y() * tIn, yb = from.y() + dir.y() * tOut;
            if (std::max(ya, yb) >= cellLo_[c] - 1e-4f && std::min(ya, yb) <= cellHi_[c] + 1e-4f) {
                TestCell(c, from, dir, best, hit);
            }
        }
        if (hit >= 0 && best <= tOut) break;
        if (tOut >= t1) break;
        if (tMaxX < tMaxZ) {
            cx += stepX;
            tIn = tMaxX;
            tMaxX += tDeltaX;
            if (cx < 0 || cx >= nx_) break;
        } else {
            cz += stepZ;
            tIn = tMaxZ;
            tMaxZ += tDeltaZ;
            if (cz < 0 || cz >= nz_) break;
        }
    }
    if (hit < 0) return false;
    t = best;
    const Tri& tr = tris_[hit];
    normal = tr.e1.cross(tr.e2);
    if (normal.fuzzyZero()) normal = btVector3(0, 1, 0);
    normal.normalize();
    if (normal.dot(dir) > 0) normal = -normal;
    triangle = hit;
    return true;
}

}  // namespace paddock
