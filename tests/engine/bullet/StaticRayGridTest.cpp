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

TEST(StaticRayGridTest, ReachOffersWhatTheFullWalkOffersAlongEachRay) {
    // Rays from one origin with a reach gathered around it: of the boxes that meet a ray's own
    // box (all a visitor acts on), the same are offered in the same order as by a full walk,
    // also where the walk is left out, where too many boxes lie near (a dense block of them),
    // and after a box moves and the reach is gathered again.
    std::vector<Box> boxes = Layout();
    for (int i = 0; i < 60; ++i) {
        const btVector3 c(20 + (i % 10) * 1.2f, 0.5f, 100 + (i / 10) * 1.2f);
        boxes.push_back({c - btVector3(0.5f, 0.5f, 0.5f), c + btVector3(0.5f, 0.5f, 0.5f)});
    }
    StaticRayGrid grid;
    std::vector<int> ids;
    for (Box& b : boxes) ids.push_back(grid.Add(&b, b.lo, b.hi));
    auto offers = [&](const btVector3& from, const btVector3& dir, btScalar maxT,
                      const StaticRayGrid::Reach* reach) {
        const btVector3 to = from + dir * maxT;
        btVector3 lo = from, hi = from;
        lo.setMin(to);
        hi.setMax(to);
        std::vector<const Box*> seen;
        grid.Cast(
            from, dir, maxT,
            [&](void* data, const btVector3& blo, const btVector3& bhi) {
                if (blo.x() > hi.x() || bhi.x() < lo.x() || blo.y() > hi.y() || bhi.y() < lo.y() ||
                    blo.z() > hi.z() || bhi.z() < lo.z()) {
                    return;
                }
                seen.push_back(static_cast<const Box*>(data));
            },
            reach, &lo, &hi);
        return seen;
    };
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-1, 1), len(1, 16);
    // The last one sees the dense block at the far edge of its reach only.
    const btVector3 origins[] = {{400, 0.5f, 100}, {200, 0.5f, 3},    {200, 0.5f, 100},
                                 {25, 0.5f, 102},  {0.2f, 0.5f, 100}, {46.8f, 0.5f, 100.5f}};
    for (int round = 0; round < 2; ++round) {
        for (const btVector3& origin : origins) {
            StaticRayGrid::Reach reach;
            const btScalar pad = 16 * 1.001f + 0.5f;
            grid.Gather(origin - btVector3(pad, pad, pad), origin + btVector3(pad, pad, pad),
                        reach);
            for (int i = 0; i < 44; ++i) {
                // Random rays, then the longest ones along the axes, to the reach's edges.
                const btVector3 axes[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
                btVector3 dir = i < 40 ? btVector3(u(rng), u(rng) * 0.1f, u(rng)) : axes[i - 40];
                dir.normalize();
                const btScalar maxT = i < 40 ? len(rng) : 16;
                EXPECT_EQ(offers(origin, dir, maxT, &reach), offers(origin, dir, maxT, nullptr))
                    << "round " << round << " origin " << origin.x() << "," << origin.z() << " ray "
                    << i;
            }
        }
        // A barrier box comes to the middle of the field, where the rays above passed freely.
        Box& moved = boxes[0];
        moved.lo = btVector3(198, 0, 98);
        moved.hi = btVector3(202, 1, 102);
        grid.Move(ids[0], moved.lo, moved.hi);
    }
}

}  // namespace
}  // namespace paddock::test
