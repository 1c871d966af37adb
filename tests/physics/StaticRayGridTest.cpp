#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "engine/bullet/StaticRayGrid.h"

namespace paddock::test {
namespace {

struct Box {
    btVector3 lo, hi;
};

// What a brute-force test of every box finds along the ray (slab test), nearest box entry.
bool Meets(const Box& b, const btVector3& from, const btVector3& dir, btScalar maxT) {
    btScalar t0 = 0, t1 = maxT;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(dir[i]) < 1e-12f) {
            if (from[i] < b.lo[i] || from[i] > b.hi[i]) return false;
            continue;
        }
        btScalar a = (b.lo[i] - from[i]) / dir[i], c = (b.hi[i] - from[i]) / dir[i];
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
        if (t0 > t1) return false;
    }
    return true;
}

// A ring of barrier boxes along a 400 x 200 m oval, plus a ground slab under it all.
std::vector<Box> Layout() {
    std::vector<Box> boxes;
    for (int i = 0; i < 400; ++i) {
        float a = i * 6.2831853f / 400;
        btVector3 c(200 + 200 * std::cos(a), 0.5f, 100 + 100 * std::sin(a));
        boxes.push_back({c - btVector3(1.5f, 0.5f, 1.5f), c + btVector3(1.5f, 0.5f, 1.5f)});
    }
    boxes.push_back({{-50, -1, -50}, {450, 0, 250}});
    return boxes;
}

TEST(StaticRayGridTest, OffersEveryBoxTheRayMeetsExactlyOnce) {
    std::vector<Box> boxes = Layout();
    StaticRayGrid grid;
    for (Box& b : boxes) grid.Add(&b, b.lo, b.hi);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(-20, 420), z(-20, 220), y(-0.5f, 2), u(-1, 1),
        len(1, 80);
    for (int i = 0; i < 3000; ++i) {
        btVector3 from(x(rng), y(rng), z(rng)), dir(u(rng), u(rng) * 0.1f, u(rng));
        if (i % 4 == 0) dir = btVector3(0, -1, 0);
        dir.normalize();
        const btScalar maxT = len(rng);
        std::map<const Box*, int> offered;
        grid.Cast(from, dir, maxT, [&](void* data, const btVector3&, const btVector3&) {
            ++offered[static_cast<const Box*>(data)];
        });
        for (const Box& b : boxes) {
            if (Meets(b, from, dir, maxT)) {
                EXPECT_EQ(offered[&b], 1) << "ray " << i << " box " << (&b - boxes.data());
            } else {
                EXPECT_LE(offered[&b], 1);
            }
        }
    }
}

TEST(StaticRayGridTest, StopsAtTheFirstCellBeyondTheNearestHitAndFollowsChanges) {
    std::vector<Box> boxes;
    for (int i = 0; i < 50; ++i) {
        btVector3 c(10.0f * i, 0, 0);
        boxes.push_back({c - btVector3(1, 1, 1), c + btVector3(1, 1, 1)});
    }
    StaticRayGrid grid;
    std::vector<int> ids;
    for (Box& b : boxes) ids.push_back(grid.Add(&b, b.lo, b.hi));
    // A ray down the row that takes the first box's face as its hit sees few of the rest.
    btScalar best = 1000;
    int offered = 0;
    grid.Cast({-5, 0, 0}, {1, 0, 0}, best, [&](void*, const btVector3& lo, const btVector3&) {
        ++offered;
        best = std::min(best, lo.x() + 5);
    });
    EXPECT_LE(offered, 3) << "the walk ends past the nearest hit";

    // Moved far away, a box is found where it went and no longer where it was.
    grid.Move(ids[10], {500, -1, 500}, {502, 1, 502});
    int where = 0, old = 0;
    grid.Cast({501, 5, 501}, {0, -1, 0}, 10,
              [&](void* d, const btVector3&, const btVector3&) { where += d == &boxes[10]; });
    grid.Cast({100, 5, 0}, {0, -1, 0}, 10,
              [&](void* d, const btVector3&, const btVector3&) { old += d == &boxes[10]; });
    EXPECT_EQ(where, 1);
    EXPECT_EQ(old, 0);

    grid.Remove(ids[20]);
    int removed = 0;
    grid.Cast({200, 5, 0}, {0, -1, 0}, 10,
              [&](void* d, const btVector3&, const btVector3&) { removed += d == &boxes[20]; });
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(grid.size(), 49);
    grid.Clear();
    int any = 0;
    grid.Cast({0, 5, 0}, {0, -1, 0}, 10, [&](void*, const btVector3&, const btVector3&) { ++any; });
    EXPECT_EQ(any, 0);
}

}  // namespace
}  // namespace paddock::test
