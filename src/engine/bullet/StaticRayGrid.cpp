#include "engine/bullet/StaticRayGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace paddock {

namespace {
constexpr double kMaxCells = 262144;  // a sparse, huge layout gets larger cells instead
constexpr int kLargeCells = 64;       // an entry over more cells than this is tested by every ray
constexpr size_t kReachSmall = 32;    // entries within a reach worth a look before the walk
}  // namespace

int StaticRayGrid::Add(void* data, const btVector3& lo, const btVector3& hi) {
    ++version_;
    int id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<int>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[id];
    e.data = data;
    e.lo = lo;
    e.hi = hi;
    e.alive = true;
    ++live_;
    dirty_ = true;
    return id;
}

void StaticRayGrid::Remove(int id) {
    ++version_;
    if (id < 0 || id >= static_cast<int>(entries_.size()) || !entries_[id].alive) return;
    entries_[id].alive = false;
    entries_[id].data = nullptr;
    free_.push_back(id);
    --live_;
    dirty_ = true;
}

void StaticRayGrid::Move(int id, const btVector3& lo, const btVector3& hi) {
    ++version_;
    if (id < 0 || id >= static_cast<int>(entries_.size()) || !entries_[id].alive) return;
    Entry& e = entries_[id];
    const bool wasLarge = IsLarge(e);
    int ax, bx, az, bz, nax, nbx, naz, nbz;
    CellRange(e, ax, bx, az, bz);
    e.lo = lo;
    e.hi = hi;
    CellRange(e, nax, nbx, naz, nbz);
    // A box that stays within its cells (a gate swinging in place) needs no new filing.
    if (nx_ == 0 || wasLarge != IsLarge(e) || ax != nax || bx != nbx || az != naz || bz != nbz) {
        dirty_ = true;
    }
}

bool StaticRayGrid::IsLarge(const Entry& e) const {
    const double cx = std::floor(e.hi.x() / fileCell_) - std::floor(e.lo.x() / fileCell_) + 1;
    const double cz = std::floor(e.hi.z() / fileCell_) - std::floor(e.lo.z() / fileCell_) + 1;
    return !(cx * cz <= kLargeCells);  // a box of NaN or huge extent counts as large
}

inline bool StaticRayGrid::Meets(const Entry& e, const btVector3& lo, const btVector3& hi) {
#if defined(__SSE2__)
    const __m128 apart =
        _mm_or_ps(_mm_cmpgt_ps(_mm_loadu_ps(e.lo.m_floats), _mm_loadu_ps(hi.m_floats)),
                  _mm_cmplt_ps(_mm_loadu_ps(e.hi.m_floats), _mm_loadu_ps(lo.m_floats)));
    return (_mm_movemask_ps(apart) & 7) == 0;  // x, y and z, not the unused fourth
#else
    return !(e.lo.x() > hi.x() || e.hi.x() < lo.x() || e.lo.y() > hi.y() || e.hi.y() < lo.y() ||
             e.lo.z() > hi.z() || e.hi.z() < lo.z());
#endif
}

void StaticRayGrid::Clear() {
    ++version_;
    entries_.clear();
    free_.clear();
    large_.clear();
    cellStart_.clear();
    cellItems_.clear();
    live_ = 0;
    nx_ = nz_ = 0;
    dirty_ = false;
}

void StaticRayGrid::CellRange(const Entry& e, int& ax, int& bx, int& az, int& bz) const {
    if (nx_ == 0) {
        ax = bx = az = bz = 0;
        return;
    }
    // Boxes outside the grid's rectangle clamp onto its border (the grid is rebuilt when an
    // entry is added, so this only matters for a moved one, which is then filed again).
    ax = std::clamp(static_cast<int>(std::floor((e.lo.x() - x0_) / cell_)), -1, nx_);
    bx = std::clamp(static_cast<int>(std::floor((e.hi.x() - x0_) / cell_)), -1, nx_);
    az = std::clamp(static_cast<int>(std::floor((e.lo.z() - z0_) / cell_)), -1, nz_);
    bz = std::clamp(static_cast<int>(std::floor((e.hi.z() - z0_) / cell_)), -1, nz_);
}

void StaticRayGrid::Gather(const btVector3& lo, const btVector3& hi, Reach& out) {
    if (dirty_) Rebuild();
    out.large.clear();
    if (!std::isfinite(lo.x() + lo.y() + lo.z() + hi.x() + hi.y() + hi.z())) {
        out.large = large_;  // nothing can be ruled out
        out.cells = true;
        return;
    }
    for (uint32_t i : large_) {
        if (Meets(entries_[i], lo, hi)) out.large.push_back(i);
    }
    out.cells = false;
    if (nx_ == 0) return;
    // A cell more on each side: the walk's crossing points are rounded, the box's are not.
    int ax, bx, az, bz, sx, ex, sz, ez;
#if defined(__SSE2__)
    // x, z, x, z of the low and the high side: each lane does the scalar steps below, with
    // their bits.
    const __m128 o = _mm_setr_ps(x0_, z0_, x0_, z0_), c = _mm_set1_ps(cell_);
    const __m128 top = _mm_setr_ps(static_cast<btScalar>(nx_ - 1), static_cast<btScalar>(nz_ - 1),
                                   static_cast<btScalar>(nx_ - 1), static_cast<btScalar>(nz_ - 1));
    const __m128 box = _mm_setr_ps(lo.x(), lo.z(), hi.x(), hi.z());
    auto cells = [&](__m128 v, int& x0, int& z0, int& x1, int& z1) {
        // CellIndex(): a NaN or a negative goes to 0 (maxps keeps its second operand then), the
        // far end to n - 1, the rest is truncated.
        const __m128i i = _mm_cvttps_epi32(
            _mm_min_ps(_mm_max_ps(_mm_div_ps(_mm_sub_ps(v, o), c), _mm_setzero_ps()), top));
        x0 = _mm_cvtsi128_si32(i);
        z0 = _mm_cvtsi128_si32(_mm_shuffle_epi32(i, _MM_SHUFFLE(1, 1, 1, 1)));
        x1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(i, _MM_SHUFFLE(2, 2, 2, 2)));
        z1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(i, _MM_SHUFFLE(3, 3, 3, 3)));
    };
    cells(_mm_add_ps(box, _mm_setr_ps(-cell_, -cell_, cell_, cell_)), ax, az, bx, bz);
    cells(box, sx, sz, ex, ez);
#else
    auto cell = [this](btScalar v, btScalar origin, int n) {
        return GridWalk::CellIndex((v - origin) / cell_, n);
    };
    ax = cell(lo.x() - cell_, x0_, nx_);
    bx = cell(hi.x() + cell_, x0_, nx_);
    az = cell(lo.z() - cell_, z0_, nz_);
    bz = cell(hi.z() + cell_, z0_, nz_);
    sx = cell(lo.x(), x0_, nx_);
    ex = cell(hi.x(), x0_, nx_);
    sz = cell(lo.z(), z0_, nz_);
    ez = cell(hi.z(), z0_, nz_);
#endif
    for (int z = az; z <= bz && !out.cells; ++z) {
        const uint32_t row = static_cast<uint32_t>(z) * nx_;
        out.cells = cellStart_[row + ax] != cellStart_[row + bx + 1];
    }
    // The entries of those cells whose boxes meet the box: a ray inside it meets no other.
    out.small.clear();
    out.smallKnown = false;
    if (!out.cells) return;
    if (++ray_ == 0) {
        for (Entry& e : entries_) e.stamp = 0;
        ray_ = 1;
    }
    // An entry whose box meets the box is filed in one of the cells under the box itself (both
    // are found by the same rounded steps). Held here: a stamp written could be any of them.
    Entry* const entries = entries_.data();
    const uint32_t* const items = cellItems_.data();
    const uint32_t* const start = cellStart_.data();
    const uint32_t stamp = ray_;
    for (int z = sz; z <= ez; ++z) {
        const uint32_t row = static_cast<uint32_t>(z) * nx_;
        const uint32_t end = start[row + ex + 1];
        for (uint32_t k = start[row + sx]; k < end; ++k) {
            const uint32_t i = items[k];
            Entry& e = entries[i];
            if (e.stamp == stamp) continue;
            e.stamp = stamp;
            if (!Meets(e, lo, hi)) continue;
            if (out.small.size() >= kReachSmall) return;  // too many to look at for every ray
            out.small.push_back(i);
        }
    }
    out.smallKnown = true;
}

void StaticRayGrid::Rebuild() {
    ++version_;
    dirty_ = false;
    large_.clear();
    cellStart_.clear();
    cellItems_.clear();
    nx_ = nz_ = 0;
    if (live_ == 0) return;

    // Cells about as wide as a typical entry, so that each is filed in a few cells.
    std::vector<float> extents;
    extents.reserve(live_);
    for (const Entry& e : entries_) {
        if (e.alive) extents.push_back(std::max(e.hi.x() - e.lo.x(), e.hi.z() - e.lo.z()));
    }
    const size_t mid = extents.size() / 2;
    std::nth_element(extents.begin(), extents.begin() + mid, extents.end());
    const float cell = std::clamp(extents[mid], 2.0f, 64.0f);
    fileCell_ = cell;
    float lox = std::numeric_limits<float>::max(), loz = lox, hix = -lox, hiz = -lox;
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!e.alive) continue;
        if (IsLarge(e)) {
            large_.push_back(i);
            continue;
        }
        lox = std::min(lox, e.lo.x());
        loz = std::min(loz, e.lo.z());
        hix = std::max(hix, e.hi.x());
        hiz = std::max(hiz, e.hi.z());
    }
    if (lox > hix) return;  // every entry is large
    cell_ = cell;
    const float w = std::max(hix - lox, 1e-3f), d = std::max(hiz - loz, 1e-3f);
    while (double(w / cell_ + 1) * double(d / cell_ + 1) > kMaxCells) cell_ *= 1.5f;
    x0_ = lox;
    z0_ = loz;
    nx_ = static_cast<int>(w / cell_) + 1;
    nz_ = static_cast<int>(d / cell_) + 1;
    margin_ = GridWalk::OneCellMargin(std::max({std::fabs(x0_), std::fabs(x0_ + nx_ * cell_),
                                                std::fabs(z0_), std::fabs(z0_ + nz_ * cell_)}) +
                                      cell_);
    const size_t cells = static_cast<size_t>(nx_) * nz_;
    std::vector<uint32_t> count(cells + 1, 0);
    auto file = [&](bool fill) {
        for (uint32_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (!e.alive || IsLarge(e)) continue;
            int ax, bx, az, bz;
            CellRange(e, ax, bx, az, bz);
            ax = std::max(ax, 0);
            az = std::max(az, 0);
            bx = std::min(bx, nx_ - 1);
            bz = std::min(bz, nz_ - 1);
            for (int z = az; z <= bz; ++z) {
                for (int x = ax; x <= bx; ++x) {
                    const size_t c = static_cast<size_t>(z) * nx_ + x;
                    if (fill) {
                        cellItems_[count[c]++] = i;
                    } else {
                        ++count[c + 1];
                    }
                }
            }
        }
    };
    file(false);
    for (size_t c = 0; c < cells; ++c) count[c + 1] += count[c];
    cellStart_ = count;
    cellItems_.resize(count[cells]);
    file(true);
}

}  // namespace paddock
