#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/bullet/StaticSetBroadphase.h"

namespace paddock::test {
namespace {

// Bullet's broadphase and ours, given the same proxies and moves.
struct Twin {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase theirs;
    StaticSetBroadphase ours;
    std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> proxies;  // theirs, ours

    int Add(btVector3 lo, btVector3 hi, bool isStatic) {
        const int group =
            isStatic ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter;
        const int mask = isStatic ? btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter
                                  : btBroadphaseProxy::AllFilter;
        proxies.emplace_back(
            theirs.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, nullptr, group, mask, &dispatcher),
            ours.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, nullptr, group, mask, &dispatcher));
        return static_cast<int>(proxies.size()) - 1;
    }
    void Move(int i, btVector3 lo, btVector3 hi) {
        theirs.setAabb(proxies[i].first, lo, hi, &dispatcher);
        ours.setAabb(proxies[i].second, lo, hi, &dispatcher);
    }
    void Remove(int i) {
        theirs.destroyProxy(proxies[i].first, &dispatcher);
        ours.destroyProxy(proxies[i].second, &dispatcher);
        proxies.erase(proxies.begin() + i);
    }
    void Collide() {
        theirs.calculateOverlappingPairs(&dispatcher);
        ours.calculateOverlappingPairs(&dispatcher);
    }
    // The pairs in the cache's own order, by proxy number.
    static std::vector<std::pair<int, int>> Pairs(btBroadphaseInterface& b) {
        std::vector<std::pair<int, int>> out;
        btBroadphasePairArray& a = b.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < a.size(); ++i)
            out.emplace_back(a[i].m_pProxy0->m_uniqueId, a[i].m_pProxy1->m_uniqueId);
        return out;
    }
};

// Cars race down a street of posts, past a ground box under all of it; they drift, jump and
// land among the posts, posts move, and proxies come and go: after every step both caches must
// hold the same pairs in the same order.
TEST(StaticSetBroadphaseTest, PairsComeInBulletsOrderAsTheBoxesMove) {
    Twin t;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(0, 1);
    t.Add(btVector3(-500, -2, -500), btVector3(500, 0, 500), true);  // the ground, over every cell
    for (int i = 0; i < 400; ++i) {
        const btVector3 at(float(i % 10) * 3 - 15, 0, float(i / 10) * 4);
        const btVector3 half(0.5f + u(rng) * 2, 1, 0.5f + u(rng));
        t.Add(at - half, at + half, true);
    }
    const int firstCar = static_cast<int>(t.proxies.size());
    std::vector<btVector3> cars;
    for (int i = 0; i < 12; ++i) {
        cars.emplace_back(float(i % 4) * 4 - 6, 1, float(i / 4) * 6);
        t.Add(cars[i] - btVector3(1, 0.7f, 2), cars[i] + btVector3(1, 0.7f, 2), false);
    }
    for (int step = 0; step < 400; ++step) {
        for (size_t i = 0; i < cars.size(); ++i) {
            if (u(rng) < 0.02f) {
                cars[i] = btVector3(u(rng) * 30 - 15, 1, u(rng) * 160);  // into the thick of it
            } else {
                cars[i] += btVector3(u(rng) - 0.5f, 0, 0.2f + u(rng));
            }
            const btVector3 half(1, 0.7f, 2);
            t.Move(firstCar + static_cast<int>(i), cars[i] - half, cars[i] + half);
        }
        if (step % 50 == 25) {
            const btVector3 at(u(rng) * 30 - 15, 0, u(rng) * 160);
            t.Move(1 + step / 50, at - btVector3(2, 1, 2), at + btVector3(2, 1, 2));  // a post
        }
        if (step == 150) t.Remove(7);  // a post
        if (step == 200) {
            t.Add(btVector3(-3, -1, 60), btVector3(3, 1, 70), true);
            t.Remove(firstCar - 1);  // a post next to the cars
        }
        t.Collide();
        ASSERT_EQ(Twin::Pairs(t.theirs), Twin::Pairs(t.ours)) << "step " << step;
    }
    // Both ways of meeting the static set were taken.
    EXPECT_GT(t.ours.gridQueries(), 1000u);
    EXPECT_GT(t.ours.treeQueries(), 5u);
    while (!t.proxies.empty()) t.Remove(0);
}

}  // namespace
}  // namespace paddock::test
