#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/bullet/HeightfieldGrid.h"

namespace paddock::test {
namespace {

// A 65 x 65 field of rolling hills with a flat valley, cells 3 x 2 m, heights scaled by 1.5.
struct Field {
    static constexpr int kRes = 65;
    static constexpr float kCellX = 3, kCellZ = 2, kScale = 1.5f;
    std::vector<float> heights;
    float lo = 0, hi = 0;
    Field() {
        heights.resize(kRes * kRes);
        for (int z = 0; z < kRes; ++z) {
            for (int x = 0; x < kRes; ++x) {
                float h =
                    6 * std::sin(x * 0.21f) * std::cos(z * 0.13f) + 0.05f * ((x * 7 + z * 3) % 5);
                if (x > 20 && x < 40) h = 0.5f;  // the valley a track would run through
                heights[z * kRes + x] = h;
            }
        }
        lo = *std::min_element(heights.begin(), heights.end());
        hi = *std::max_element(heights.begin(), heights.end());
    }
};

// Bullet's own height field over the same heights, placed where the grid has them.
struct BulletField {
    btHeightfieldTerrainShape shape;
    btCollisionObject object;
    btTransform at;
    explicit BulletField(const Field& f)
        : shape(Field::kRes, Field::kRes, f.heights.data(), f.lo, f.hi, 1, false),
          // Bullet centres the field on its box; the grid's frame has the minimum corner at
          // height 0.
          at(btQuaternion::getIdentity(), btVector3(Field::kCellX * (Field::kRes - 1) * 0.5f,
                                                    (f.lo + f.hi) * 0.5f * Field::kScale,
                                                    Field::kCellZ * (Field::kRes - 1) * 0.5f)) {
        shape.setLocalScaling(btVector3(Field::kCellX, Field::kScale, Field::kCellZ));
        object.setCollisionShape(&shape);
        object.setWorldTransform(at);
    }
    btCollisionWorld::ClosestRayResultCallback Cast(const btVector3& from, const btVector3& dir,
                                                    btScalar maxT) {
        btCollisionWorld::ClosestRayResultCallback ref(from, from + dir * maxT);
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), from + dir * maxT),
                                        &object, &shape, at, ref);
        return ref;
    }
};

TEST(HeightfieldGridTest, AgreesWithBulletsHeightFieldOnRandomRays) {
    Field f;
    HeightfieldGrid grid(f.heights, Field::kRes, Field::kCellX, Field::kCellZ, Field::kScale);
    BulletField bullet(f);

    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-20, 210), z(-20, 150), y(-12, 16), u(-1, 1),
        len(0.5f, 120);
    int hits = 0;
    for (int i = 0; i < 4000; ++i) {
        btVector3 from(x(rng), y(rng), z(rng));
        btVector3 dir(u(rng), u(rng), u(rng));
        if (i % 5 == 0) dir = btVector3(0, -1, 0);  // a wheel's probe
        if (i % 7 == 0) dir.setY(0);                // a sensor, level over the field
        if (dir.length2() < 1e-4f) continue;
        dir.normalize();
        const float maxT = len(rng);
        const btCollisionWorld::ClosestRayResultCallback ref = bullet.Cast(from, dir, maxT);
        btScalar t = 0;
        btVector3 n;
        int tri = -1;
        const bool got = grid.Raycast(from, dir, maxT, t, n, tri);
        ASSERT_EQ(got, ref.hasHit()) << "ray " << i;
        if (!got) continue;
        ++hits;
        EXPECT_NEAR(t, ref.m_closestHitFraction * maxT, 2e-3f) << "ray " << i;
        EXPECT_NEAR(std::fabs(n.dot(ref.m_hitNormalWorld.normalized())), 1.0f, 1e-3f)
            << "ray " << i;
        EXPECT_LE(n.dot(dir), 0.0f) << "normal faces the ray";
        // The numbered triangle holds the hit point.
        const btVector3 p = from + dir * t;
        const int cell = tri / 2;
        EXPECT_EQ(cell % (Field::kRes - 1),
                  std::clamp(static_cast<int>(p.x() / Field::kCellX), 0, Field::kRes - 2))
            << "ray " << i;
        EXPECT_EQ(cell / (Field::kRes - 1),
                  std::clamp(static_cast<int>(p.z() / Field::kCellZ), 0, Field::kRes - 2))
            << "ray " << i;
    }
    EXPECT_GT(hits, 800) << "the rays met the field often enough to mean something";
}

TEST(HeightfieldGridTest, LevelRaysSkimmingTheValleyMeetTheHillsBesideItAsBulletFinds) {
    // Vertices 21 to 39 along x lie flat in the valley: the squares of 8 cells from x = 24 to
    // 32 hold only valley, while the squares of 16 cells around them hold hills too. Rays just
    // over (and just under) the valley floor, from there towards the hills or along the
    // valley, must hit or miss as Bullet's own field has them, wherever a square looked at
    // before the walk ends.
    Field f;
    HeightfieldGrid grid(f.heights, Field::kRes, Field::kCellX, Field::kCellZ, Field::kScale);
    BulletField reference(f);
    auto bullet = [&](const btVector3& from, const btVector3& dir, btScalar maxT, btScalar& t) {
        const btCollisionWorld::ClosestRayResultCallback ref = reference.Cast(from, dir, maxT);
        t = ref.m_closestHitFraction * maxT;
        return ref.hasHit();
    };

    const float floor = 0.5f * Field::kScale;
    EXPECT_FLOAT_EQ(grid.HighestUnder(24 * Field::kCellX + 1, 10, 32 * Field::kCellX - 1, 100),
                    floor)
        << "a square over the valley alone";
    const struct {
        float x;       // the origin, in cells along x
        float dx, dz;  // the direction on the ground
        float above;   // over the valley floor
        float length;
    } cases[] = {
        {24.2f, -1, 0, 0.02f, 20},  // out of the flat square towards the hills at 20
        {24.2f, -1, 0.3f, 0.3f, 30},
        {31.8f, 1, 0, 0.02f, 30},  // the other way, over the valley's far side at 40
        {31.8f, 1, -0.2f, 0.5f, 40},
        {28, -1, 0, 0.02f, 11.9f},  // ends just short of the square's side
        {28, -1, 0, 0.02f, 12.1f},  // and just past it
        {28, 0, 1, 0.02f, 60},      // along the valley, through the squares along z
        {28, 0.1f, 1, -0.02f, 5},   // under the floor
        {20.9f, 1, 0, 0.02f, 30},   // from the hills' foot into the valley
    };
    int hits = 0, rays = 0;
    for (const auto& c : cases) {
        for (float z : {3.0f, 31.9f, 32.1f, 64.0f, 95.0f}) {
            const btVector3 from(c.x * Field::kCellX, floor + c.above, z);
            const btVector3 dir = btVector3(c.dx, 0, c.dz).normalized();
            btScalar tRef = 0, t = 0;
            btVector3 n;
            int tri = -1;
            const bool want = bullet(from, dir, c.length, tRef);
            ASSERT_EQ(grid.Raycast(from, dir, c.length, t, n, tri), want)
                << "from cell " << c.x << " at z " << z << ", " << c.above << " m up";
            ++rays;
            if (!want) continue;
            ++hits;
            EXPECT_NEAR(t, tRef, 2e-3f) << "from cell " << c.x << " at z " << z;
        }
    }
    EXPECT_GT(hits, 10);
    EXPECT_LT(hits, rays - 10) << "some rays pass over the valley";
}

TEST(HeightfieldGridTest, TriangleNumbersAndLevelRaysOverTheValley) {
    // Two cells: a ramp rising along x.
    std::vector<float> h = {0, 1, 2, 0, 1, 2, 0, 1, 2};
    HeightfieldGrid grid(h, 3, 1, 1, 1);
    btScalar t;
    btVector3 n;
    int tri;
    struct Case {
        btVector3 from;
        int triangle;
    } cases[] = {{{0.2f, 5, 0.2f}, 0},
                 {{0.8f, 5, 0.8f}, 1},
                 {{1.2f, 5, 0.2f}, 2},
                 {{1.2f, 5, 1.2f}, 6},
                 {{1.9f, 5, 1.9f}, 7}};
    for (const Case& c : cases) {
        ASSERT_TRUE(grid.Raycast(c.from, {0, -1, 0}, 10, t, n, tri));
        EXPECT_EQ(tri, c.triangle) << c.from.x() << "," << c.from.z();
        EXPECT_NEAR(5 - t, c.from.x(), 1e-4f) << "the ramp's height is its x";
    }
    EXPECT_FALSE(grid.Raycast({0.5f, 3, 0.5f}, {1, 0, 0}, 1.0f, t, n, tri)) << "passes above";
    ASSERT_TRUE(grid.Raycast({-1, 1.5f, 0.5f}, {1, 0, 0}, 10, t, n, tri)) << "meets the slope";
    EXPECT_NEAR(t, 2.5f, 1e-4f);
    EXPECT_FALSE(grid.Raycast({5, 0.5f, 0.5f}, {1, 0, 0}, 10, t, n, tri)) << "beyond the field";
}

TEST(HeightfieldGridTest, ShortProbesNearBlockSidesFindTheGroundALongRayFinds) {
    // A wheel's short probe just over the ground is looked at block by block before any walk:
    // near the sides of the blocks (16 cells) it must still find the triangle that a long ray
    // from high above finds, at the same point.
    Field f;
    HeightfieldGrid grid(f.heights, Field::kRes, Field::kCellX, Field::kCellZ, Field::kScale);
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> side(-0.3f, 0.3f), tilt(-0.05f, 0.05f), gap(0.05f, 0.3f);
    int probes = 0;
    for (int bx = 1; bx < 4; ++bx) {
        for (int bz = 1; bz < 4; ++bz) {
            for (int k = 0; k < 40; ++k) {
                // Beside a block's x side, its z side, or its corner.
                const float x = bx * 16 * Field::kCellX + (k % 3 != 1 ? side(rng) : 7.0f);
                const float z = bz * 16 * Field::kCellZ + (k % 3 != 0 ? side(rng) : 5.0f);
                const btVector3 down(0, -1, 0);
                btScalar tLong = 0;
                btVector3 n;
                int triLong = -1;
                ASSERT_TRUE(grid.Raycast(btVector3(x, 40, z), down, 80, tLong, n, triLong));
                const btScalar above = gap(rng);
                btVector3 dir = k % 2 ? down : btVector3(tilt(rng), -1, tilt(rng)).normalized();
                const btVector3 from(x, 40 - tLong + above, z);
                btScalar t = 0;
                int tri = -1;
                ASSERT_TRUE(grid.Raycast(from, dir, 0.6f, t, n, tri))
                    << "probe at " << x << "," << z << " " << above << " m over the ground";
                ++probes;
                if (k % 2) {
                    EXPECT_EQ(tri, triLong);
                    EXPECT_NEAR(t, above, 1e-4f);
                }
            }
        }
    }
    EXPECT_EQ(probes, 3 * 3 * 40);
}

TEST(HeightfieldGridTest, RaysPassingOverTheHighestGroundOfTheirSquareMiss) {
    // Rays from one origin over the square of their reach: when one passes over the highest
    // ground that HighestUnder finds there, Raycast must miss too. Origins sit low over the
    // hills and near the field's edges, so that rays reach out to the far blocks.
    Field f;
    HeightfieldGrid grid(f.heights, Field::kRes, Field::kCellX, Field::kCellZ, Field::kScale);
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> x(-10, 200), z(-10, 140), up(0, 4), u(-1, 1), len(1, 16);
    const btScalar reach = 16, r = reach * btScalar(1.001) + btScalar(0.5);
    int over = 0, hits = 0;
    for (int i = 0; i < 400; ++i) {
        const btVector3 from(x(rng), 0, z(rng));
        const int gx = std::clamp(static_cast<int>(from.x() / Field::kCellX), 0, Field::kRes - 1);
        const int gz = std::clamp(static_cast<int>(from.z() / Field::kCellZ), 0, Field::kRes - 1);
        const btVector3 origin(from.x(), f.heights[gz * Field::kRes + gx] * Field::kScale + up(rng),
                               from.z());
        const float highest =
            grid.HighestUnder(origin.x() - r, origin.z() - r, origin.x() + r, origin.z() + r);
        for (int k = 0; k < 10; ++k) {
            btVector3 dir(u(rng), u(rng) * 0.05f, u(rng));
            if (k == 0) dir = btVector3(i % 2 ? 1 : -1, 0, 0);  // straight to the square's edge
            if (k == 1) dir = btVector3(0, 0, i % 2 ? 1 : -1);
            dir.normalize();
            const btScalar maxT = k < 2 ? reach : len(rng);
            btScalar t;
            btVector3 n;
            int tri;
            const bool hit = grid.Raycast(origin, dir, maxT, t, n, tri);
            hits += hit;
            const btScalar ya = origin.y(), yb = origin.y() + dir.y() * maxT;
            if (HeightfieldGrid::PassesOver(std::min(ya, yb), highest)) {
                ++over;
                EXPECT_FALSE(hit) << "origin " << origin.x() << "," << origin.z() << " ray " << k;
            }
        }
    }
    EXPECT_GT(over, 100);
    EXPECT_GT(hits, 100);
}

}  // namespace
}  // namespace paddock::test
