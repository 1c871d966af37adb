#include "engine/bullet/StaticSetBroadphase.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <algorithm>
#include <cmath>

namespace paddock {

namespace {

// Bullet's leaf pair handler: every pair of leaves met is offered to the pair cache and
// counted as a new pair for the cache's clean-up.
struct TreeCollider : btDbvt::ICollide {
    btDbvtBroadphase* broadphase;
    btDbvtProxy* proxy;
    TreeCollider(btDbvtBroadphase* b, btDbvtProxy* p) : broadphase(b), proxy(p) {}
    void Process(const btDbvtNode* na, const btDbvtNode* nb) override {
        if (na == nb) return;
        broadphase->m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(na->data),
                                                    static_cast<btDbvtProxy*>(nb->data));
        ++broadphase->m_newpairs;
    }
    void Process(const btDbvtNode* n) override { Process(n, proxy->leaf); }
};

// Bullet's lists of the proxies in each stage.
void ListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}
void ListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0]) {
        item->links[0]->links[1] = item->links[1];
    } else {
        list = item->links[1];
    }
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

bool Finite(const btDbvtVolume& v) {
    const btVector3 &a = v.Mins(), &b = v.Maxs();
    return std::isfinite(a.x() + a.y() + a.z() + b.x() + b.y() + b.z());
}

constexpr int kLargeCells = 64;  // a box over more cells than this is tried by every query
constexpr int kMaxCells = 4096;  // the grid grows its cells rather than their number

}  // namespace

int& StaticSetBroadphase::EntryOf(const btDbvtProxy* proxy) {
    const size_t id = static_cast<size_t>(proxy->m_uniqueId);
    if (id >= entryOf_.size()) entryOf_.resize(id + 1, -1);
    return entryOf_[id];
}

void StaticSetBroadphase::Forget(btDbvtProxy* proxy) {
    int& id = EntryOf(proxy);
    if (id < 0) return;
    entries_[id].proxy = nullptr;
    free_.push_back(id);
    id = -1;
    dirty_ = true;
}

void StaticSetBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    Forget(static_cast<btDbvtProxy*>(proxy));
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void StaticSetBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // The proxies left alone for a whole round of stages go over to the static set in this
    // collide, with the box they have.
    for (btDbvtProxy* p = m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]; p; p = p->links[1]) {
        int& known = EntryOf(p);
        if (known >= 0) continue;
        int id;
        if (!free_.empty()) {
            id = free_.back();
            free_.pop_back();
        } else {
            id = static_cast<int>(entries_.size());
            entries_.emplace_back();
        }
        entries_[id] = Entry{};
        entries_[id].proxy = p;
        known = id;
        dirty_ = true;
    }
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void StaticSetBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                                  const btVector3& aabbMax, btDispatcher* dispatcher) {
    btDbvtProxy* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (proxy->stage == STAGECOUNT || m_deferedcollide) {
        // A static box that moves leaves the static set.
        Forget(proxy);
        btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    // Bullet's update of a box in the dynamic set, step for step.
    ATTRIBUTE_ALIGNED16(btDbvtVolume) aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool docollide = false;
    ++m_updates_call;
    if (Intersect(proxy->leaf->volume, aabb)) {
        const btVector3 delta = aabbMin - proxy->m_aabbMin;
        btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * m_prediction);
        if (delta[0] < 0) velocity[0] = -velocity[0];
        if (delta[1] < 0) velocity[1] = -velocity[1];
        if (delta[2] < 0) velocity[2] = -velocity[2];
        if (m_sets[0].update(proxy->leaf, aabb, velocity, gDbvtMargin)) {
            ++m_updates_done;
            docollide = true;
        }
    } else {
        m_sets[0].update(proxy->leaf, aabb);
        ++m_updates_done;
        docollide = true;
    }
    ListRemove(proxy, m_stageRoots[proxy->stage]);
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    proxy->stage = m_stageCurrent;
    ListAppend(proxy, m_stageRoots[m_stageCurrent]);
    if (docollide) {
        m_needcleanup = true;
        CollideStatic(proxy);
        TreeCollider collider(this, proxy);
        m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy->leaf, collider);
    }
}

void StaticSetBroadphase::CollideStatic(btDbvtProxy* proxy) {
    if (dirty_) Rebuild();
    const btDbvtVolume& v = proxy->leaf->volume;
    if (odd_ || !Finite(v)) {
        ++treeQueries_;
        TreeCollider collider(this, proxy);
        m_sets[1].collideTTpersistentStack(m_sets[1].m_root, proxy->leaf, collider);
        return;
    }
    // The static boxes the tree walk would meet: those of the static set that meet the box.
    met_.clear();
    ++stamp_;
    auto consider = [&](int id) {
        Entry& e = entries_[id];
        if (e.stamp == stamp_ || !e.proxy) return;
        e.stamp = stamp_;
        if (Intersect(e.box, v) && e.proxy->stage == STAGECOUNT) met_.push_back(e.proxy);
    };
    for (int id : large_) consider(id);
    if (nx_ > 0) {
        int x0, x1, z0, z1;
        CellRange(v, x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const int c = z * nx_ + x;
                for (int k = cellStart_[c]; k < cellStart_[c + 1]; ++k) consider(cellItems_[k]);
            }
        }
    }
    // Offering a pair that is filtered out or there already changes nothing: only a new one
    // is added, and each pair met counts for the clean-up as the walk counts it.
    int fresh = 0;
    btDbvtProxy* added = nullptr;
    for (btDbvtProxy* p : met_) {
        if (m_paircache->needsBroadphaseCollision(p, proxy) && !m_paircache->findPair(p, proxy)) {
            ++fresh;
            added = p;
        }
    }
    if (fresh > 1) {
        // The order of the new pairs is the tree's.
        ++treeQueries_;
        TreeCollider collider(this, proxy);
        m_sets[1].collideTTpersistentStack(m_sets[1].m_root, proxy->leaf, collider);
        return;
    }
    ++gridQueries_;
    if (added) m_paircache->addOverlappingPair(added, proxy);
    m_newpairs += static_cast<int>(met_.size());
}

void StaticSetBroadphase::CellRange(const btDbvtVolume& v, int& x0, int& x1, int& z0,
                                    int& z1) const {
    // The floor of the cell's number, clamped to the grid: below 0 exactly when the floor is,
    // n or more exactly when the floor is, and in between the floor is the cast's truncation.
    auto cellOf = [this](btScalar at, btScalar origin, int n) {
        const btScalar f = (at - origin) / cell_;
        return f < 0 ? 0 : (f >= n ? n - 1 : static_cast<int>(f));
    };
    x0 = cellOf(v.Mins().x(), x0_, nx_);
    x1 = cellOf(v.Maxs().x(), x0_, nx_);
    z0 = cellOf(v.Mins().z(), z0_, nz_);
    z1 = cellOf(v.Maxs().z(), z0_, nz_);
}

void StaticSetBroadphase::Rebuild() {
    dirty_ = false;
    odd_ = false;
    large_.clear();
    cellStart_.clear();
    cellItems_.clear();
    nx_ = nz_ = 0;
    btScalar lo[2] = {BT_LARGE_FLOAT, BT_LARGE_FLOAT}, hi[2] = {-BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
    int small = 0;
    for (Entry& e : entries_) {
        if (!e.proxy) continue;
        e.box = e.proxy->leaf->volume;
        const btDbvtVolume& v = e.box;
        if (!Finite(v)) {
            odd_ = true;
            return;
        }
        lo[0] = std::min(lo[0], v.Mins().x());
        lo[1] = std::min(lo[1], v.Mins().z());
        hi[0] = std::max(hi[0], v.Maxs().x());
        hi[1] = std::max(hi[1], v.Maxs().z());
        ++small;
    }
    if (small == 0) return;
    // Cells of 32 m, or larger when the set spreads over more than the cells allowed.
    cell_ = 32;
    const btScalar w = hi[0] - lo[0], d = hi[1] - lo[1];
    while ((std::floor(w / cell_) + 1) * (std::floor(d / cell_) + 1) > kMaxCells) cell_ *= 2;
    x0_ = lo[0];
    z0_ = lo[1];
    nx_ = static_cast<int>(std::floor(w / cell_)) + 1;
    nz_ = static_cast<int>(std::floor(d / cell_)) + 1;
    std::vector<int>& count = cellStart_;
    count.assign(static_cast<size_t>(nx_) * nz_ + 1, 0);
    auto each = [&](auto&& f) {
        for (int id = 0; id < static_cast<int>(entries_.size()); ++id) {
            const Entry& e = entries_[id];
            if (!e.proxy) continue;
            int x0, x1, z0, z1;
            CellRange(e.box, x0, x1, z0, z1);
            if ((x1 - x0 + 1) * (z1 - z0 + 1) > kLargeCells) {
                f(id, -1);
                continue;
            }
            for (int z = z0; z <= z1; ++z) {
                for (int x = x0; x <= x1; ++x) f(id, z * nx_ + x);
            }
        }
    };
    each([&](int id, int c) {
        if (c < 0) {
            large_.push_back(id);
        } else {
            ++count[c + 1];
        }
    });
    for (size_t c = 1; c < count.size(); ++c) count[c] += count[c - 1];
    cellItems_.assign(count.back(), 0);
    // Each cell's start is its cursor while it fills; after, cell c's start is where c - 1's is.
    each([&](int id, int c) {
        if (c >= 0) cellItems_[count[c]++] = id;
    });
    for (size_t c = count.size() - 1; c > 0; --c) count[c] = count[c - 1];
    count[0] = 0;
}

}  // namespace paddock
