#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <utility>

#include "engine/bullet/RayShapes.h"

namespace paddock::test {
namespace {

// The box test as a plain slab walk over the three axes, every axis divided: what BoxHit() must
// answer, bit for bit, however it gets there.
bool SlabWalk(const btVector3& half, const btTransform& world, const btVector3& from,
              const btVector3& dir, btScalar maxT, btScalar& t, btVector3& normal) {
    const btMatrix3x3& basis = world.getBasis();
    const btVector3 o = basis.transpose() * (from - world.getOrigin());
    if (std::fabs(o.x()) <= half.x() && std::fabs(o.y()) <= half.y() &&
        std::fabs(o.z()) <= half.z()) {
        return false;
    }
    const btVector3 d = basis.transpose() * dir;
    btScalar enter = 0, exit = maxT;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > half[i]) return false;
            continue;
        }
        btScalar inv = 1 / d[i];
        btScalar t0 = (-half[i] - o[i]) * inv, t1 = (half[i] - o[i]) * inv;
        btScalar s = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = s;
        }
        if (t1 < exit) exit = t1;
        if (enter > exit) return false;
    }
    if (axis < 0) return false;
    t = enter;
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    normal = basis * n;
    return true;
}

bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

TEST(RayShapesTest, BoxHitAnswersAsTheFullSlabWalk) {
    // Rays from all around a turned box: from beyond each face, going away, along it and
    // towards it, grazing its edges, from inside, too short and long enough.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1, 1);
    const btVector3 half(1.0f, 0.5f, 2.25f);
    const btVector3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    int hits = 0, misses = 0;
    for (int i = 0; i < 20000; ++i) {
        btTransform world(btQuaternion(btVector3(unit(rng), unit(rng), unit(rng)).normalized(),
                                       i % 4 == 0 ? 0.0f : unit(rng) * 3.1f),
                          btVector3(unit(rng) * 50, unit(rng) * 5, unit(rng) * 50));
        // Start near the box in its own frame, often exactly on a face's plane.
        btVector3 local(unit(rng) * 3, unit(rng) * 2, unit(rng) * 4);
        if (i % 7 == 0) local[i % 3] = (i % 2 ? 1 : -1) * half[i % 3];
        btVector3 dir;
        switch (i % 5) {
            case 0:  // along a box axis, so the turned direction has (nearly) zero parts
                dir = world.getBasis() * axes[i % 3] * (i % 2 ? 1.0f : -1.0f);
                break;
            case 1:  // along a world axis
                dir = axes[(i / 5) % 3] * (i % 2 ? 1.0f : -1.0f);
                break;
            case 2:  // at the box's middle
                dir = (world.getOrigin() - world * local).normalized();
                break;
            default:
                dir = btVector3(unit(rng), unit(rng), unit(rng)).normalized();
        }
        const btVector3 from = world * local;
        const btScalar maxT = i % 3 == 0 ? 0.5f : 20.0f;
        btScalar tWant = -1, tGot = -1;
        btVector3 nWant(9, 9, 9), nGot(9, 9, 9);
        const bool want = SlabWalk(half, world, from, dir, maxT, tWant, nWant);
        const bool got = RayShapes::BoxHit(half, world, from, dir, maxT, tGot, nGot);
        ASSERT_EQ(got, want) << "ray " << i;
        if (!want) {
            ++misses;
            continue;
        }
        ++hits;
        EXPECT_EQ(std::memcmp(&tGot, &tWant, sizeof tGot), 0) << "ray " << i;
        EXPECT_TRUE(SameBits(nGot, nWant)) << "ray " << i;
    }
    // The shape's own test takes the same way for a box shape.
    const btBoxShape shape(half);
    const btVector3 withMargin = shape.getHalfExtentsWithMargin();
    std::uniform_real_distribution<float> near(-4, 4);
    for (int i = 0; i < 2000; ++i) {
        const btTransform world(btQuaternion(btVector3(0, 1, 0), unit(rng) * 3.1f),
                                btVector3(unit(rng), 0, unit(rng)));
        const btVector3 from(near(rng), near(rng), near(rng));
        const btVector3 dir = btVector3(unit(rng), unit(rng) * 0.2f, unit(rng)).normalized();
        btScalar tWant = -1, tGot = -1;
        btVector3 nWant(9, 9, 9), nGot(9, 9, 9);
        bool handled = false;
        const bool want = SlabWalk(withMargin, world, from, dir, 6, tWant, nWant);
        ASSERT_EQ(RayShapes::Test(shape, world, from, dir, 6, tGot, nGot, handled), want) << i;
        EXPECT_TRUE(handled);
        if (!want) continue;
        EXPECT_EQ(std::memcmp(&tGot, &tWant, sizeof tGot), 0) << "ray " << i;
        EXPECT_TRUE(SameBits(nGot, nWant)) << "ray " << i;
    }
    EXPECT_GT(hits, 2000);
    EXPECT_GT(misses, 2000);
}

TEST(RayShapesTest, FrameProductsMatchBulletsBitForBit) {
    // Rays are turned into a collider's frame and their normals out of it: any other order of
    // the terms would round differently.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int i = 0; i < 1000; ++i) {
        const btMatrix3x3 basis(btQuaternion(
            btVector3(unit(rng), unit(rng), unit(rng)).normalized(), unit(rng) * 3.1f));
        const btVector3 v(unit(rng) * 300, unit(rng) * 30, unit(rng) * 300);
        EXPECT_TRUE(SameBits(RayShapes::IntoFrame(basis, v), basis.transpose() * v)) << i;
        EXPECT_TRUE(SameBits(RayShapes::OutOfFrame(basis, v), basis * v)) << i;
    }
}

}  // namespace
}  // namespace paddock::test
