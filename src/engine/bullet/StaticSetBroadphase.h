#pragma once
// Bullet's dynamic-tree broadphase, with a moved box's test against the static set done on a
// grid of the static boxes. Bullet walks the whole static tree for every box that leaves its
// margin, which a fast car does every step; the grid finds the same static boxes. Meeting boxes
// that are paired already stay paired, so the order they are met in only counts when more than
// one pair is new: then the tree is walked as Bullet walks it.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>
#include <vector>

namespace paddock {

class StaticSetBroadphase : public btDbvtBroadphase {
  public:
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;

    /// How many moved boxes met the static set through the grid, and through the tree.
    uint64_t gridQueries() const { return gridQueries_; }
    uint64_t treeQueries() const { return treeQueries_; }

  private:
    struct Entry {
        btDbvtProxy* proxy = nullptr;
        uint32_t stamp = 0;  // of the last query that met it, so that one query meets it once
        // The proxy's box in the static set, taken at the last Rebuild: it stays as it is while
        // the proxy is in the set (a static box that moves leaves it, and any change to the set
        // builds the grid again), and a query reads it here instead of in the tree's leaf.
        btDbvtVolume box;
    };
    // Bullet's test of a moved box against the static tree, answered from the grid.
    void CollideStatic(btDbvtProxy* proxy);
    void Forget(btDbvtProxy* proxy);
    int& EntryOf(const btDbvtProxy* proxy);
    void Rebuild();
    void CellRange(const btDbvtVolume& v, int& x0, int& x1, int& z0, int& z1) const;

    // The proxies of the static set, each with its box as the set holds it.
    std::vector<Entry> entries_;
    std::vector<int> entryOf_;  // by the proxy's unique id; -1 when not in the static set
    std::vector<int> free_;
    bool dirty_ = true;
    // Cells over x and z, each listing the entries whose box reaches into it; boxes over very
    // many cells (a terrain) are listed once and always tried.
    std::vector<int> cellStart_, cellItems_, large_;
    btScalar x0_ = 0, z0_ = 0, cell_ = 32;
    int nx_ = 0, nz_ = 0;
    bool odd_ = false;  // a box that is not finite: the tree answers instead
    uint32_t stamp_ = 0;
    std::vector<btDbvtProxy*> met_;
    uint64_t gridQueries_ = 0, treeQueries_ = 0;
};

}  // namespace paddock
