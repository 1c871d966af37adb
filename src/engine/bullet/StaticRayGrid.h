#pragma once
// The static colliders of a scene on a flat grid in x and z, for ray casts. A track is a long
// ribbon of barrier boxes: a ray (a sensor, a wheel probe) crosses one or two cells and meets a
// handful of boxes there, where a tree over the same boxes is walked from its root every time.
// Colliders much larger than a cell (the road mesh, the terrain) are kept apart and offered
// to every ray first, so that the ground's hit shortens the walk at once.
#include <LinearMath/btVector3.h>

#include <cstdint>
#include <vector>

#include "engine/bullet/GridWalk.h"

namespace paddock {

class StaticRayGrid {
  public:
    /// A new entry with its world box; the grid is rebuilt before the next ray.
    int Add(void* data, const btVector3& lo, const btVector3& hi);
    void Remove(int id);
    void Move(int id, const btVector3& lo, const btVector3& hi);
    void Clear();
    int size() const { return live_; }

    /// What a box (a ray origin's reach) can meet: the large entries whose boxes meet it, in
    /// the order rays are offered them, and whether any cell under it holds an entry at all.
    /// It holds while `version()` stays the same.
    struct Reach {
        std::vector<uint32_t> large;
        bool cells = true;
        // The entries of the cells whose boxes meet it, when they are few (`smallKnown`).
        std::vector<uint32_t> small;
        bool smallKnown = false;
    };
    void Gather(const btVector3& lo, const btVector3& hi, Reach& out);
    /// Changes whenever an entry is added, removed or moved, or the grid is rebuilt.
    uint32_t version() const { return version_; }

    /// Offers every entry whose box the ray (unit `dir`) meets within `best` to
    /// `visit(void* data, const btVector3& lo, const btVector3& hi)`, each at most once, nearer
    /// cells first; `best` is read again after each visit (the visitor lowers it on a hit) and
    /// the walk stops at the first cell that begins beyond it.
    /// With `reach` (gathered for a box that holds the whole ray, at the current version), only
    /// what it lists is looked at: the same entries are offered in the same order. With
    /// `rayLo` and `rayHi` too (a box that every entry box the visitor does anything with
    /// meets), the cells are not walked when no entry within reach meets that box.
    template <class Visit>
    void Cast(const btVector3& from, const btVector3& dir, const btScalar& best, Visit&& visit,
              const Reach* reach = nullptr, const btVector3* rayLo = nullptr,
              const btVector3* rayHi = nullptr);

  private:
    struct Entry {
        void* data = nullptr;
        btVector3 lo, hi;
        uint32_t stamp = 0;
        bool alive = false;
    };
    void Rebuild();
    void CellRange(const Entry& e, int& ax, int& bx, int& az, int& bz) const;
    bool IsLarge(const Entry& e) const;
    /// Whether the entry's box meets the box from lo to hi (a comparison with NaN does not
    /// tell them apart).
    static bool Meets(const Entry& e, const btVector3& lo, const btVector3& hi);
    template <class Visit>
    void Offer(Entry& e, Visit& visit);

    std::vector<Entry> entries_;
    std::vector<int> free_;
    int live_ = 0;
    bool dirty_ = false;
    uint32_t ray_ = 0;
    uint32_t version_ = 0;
    std::vector<uint32_t> large_;      // entries tested by every ray
    std::vector<uint32_t> cellStart_;  // nx * nz + 1 offsets into cellItems_
    std::vector<uint32_t> cellItems_;
    float x0_ = 0, z0_ = 0, cell_ = 1;
    float margin_ = 0;    // how far inside a cell a ray keeps for the one-cell path
    float fileCell_ = 1;  // the cell size the large entries were told apart by
    int nx_ = 0, nz_ = 0;
};

template <class Visit>
void StaticRayGrid::Offer(Entry& e, Visit& visit) {
    if (e.stamp == ray_) return;
    e.stamp = ray_;
    visit(e.data, e.lo, e.hi);
}

template <class Visit>
void StaticRayGrid::Cast(const btVector3& from, const btVector3& dir, const btScalar& best,
                         Visit&& visit, const Reach* reach, const btVector3* rayLo,
                         const btVector3* rayHi) {
    if (dirty_) Rebuild();
    if (live_ == 0) return;
    // A large entry is in no cell, so it is offered once without a stamp.
    for (uint32_t i : reach ? reach->large : large_) {
        const Entry& e = entries_[i];
        visit(e.data, e.lo, e.hi);
    }
    if (nx_ == 0 || (reach && !reach->cells)) return;
    if (reach && reach->smallKnown && rayLo && rayHi) {
        // A sensor ray mostly passes between the barriers near its car: then the walk would
        // only offer boxes the visitor passes by.
        bool any = false;
        for (uint32_t i : reach->small) {
            const Entry& e = entries_[i];
            if (!(e.lo.x() > rayHi->x() || e.hi.x() < rayLo->x() || e.lo.z() > rayHi->z() ||
                  e.hi.z() < rayLo->z() || e.lo.y() > rayHi->y() || e.hi.y() < rayLo->y())) {
                any = true;
                break;
            }
        }
        if (!any) return;
    }

    if (++ray_ == 0) {
        // The stamp wrapped: forget every old one so that none is taken for this ray's.
        for (Entry& e : entries_) e.stamp = 0;
        ray_ = 1;
    }
    auto cell = [&](int cx, int cz, btScalar, btScalar tOut) {
        const uint32_t c = static_cast<uint32_t>(cz) * nx_ + cx;
        for (uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
            Offer(entries_[cellItems_[k]], visit);
        }
        return tOut > best;  // the next cell begins beyond the nearest hit
    };
    int ix, iz;
    if (GridWalk::OneCell(x0_, z0_, cell_, cell_, nx_, nz_, from, dir, best, margin_, ix, iz)) {
        cell(ix, iz, 0, best);
        return;
    }
    btScalar t0, t1;
    if (!GridWalk::Clip(x0_, z0_, x0_ + nx_ * cell_, z0_ + nz_ * cell_, from, dir, best, t0, t1)) {
        return;
    }
    GridWalk::Walk(x0_, z0_, cell_, cell_, nx_, nz_, from, dir, t0, t1, cell);
}

}  // namespace paddock
