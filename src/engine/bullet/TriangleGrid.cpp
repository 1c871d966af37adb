#include "engine/bullet/TriangleGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    for (uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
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
