#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include "engine/bullet/TerrainShape.h"

namespace paddock::test {
namespace {

// Every triangle a query hands out, with its corners, in the order given.
struct Collect : btTriangleCallback {
    std::vector<std::tuple<int, int, float, float, float>> got;
    void processTriangle(btVector3* t, int part, int index) override {
        for (int k = 0; k < 3; ++k) got.emplace_back(part, index, t[k].x(), t[k].y(), t[k].z());
    }
};

// 61 x 49 heights (cells not a whole number of blocks), hills beside a flat valley, cells
// 3 x 2 m, heights scaled by 1.5: the shape must hand out exactly the triangles Bullet's does.
TEST(TerrainShapeTest, HandsOutTheSameTrianglesAsBulletsHeightField) {
    constexpr int kW = 61, kL = 49;
    std::vector<float> heights(kW * kL);
    for (int z = 0; z < kL; ++z) {
        for (int x = 0; x < kW; ++x) {
            float h = 6 * std::sin(x * 0.21f) * std::cos(z * 0.13f);
            if (x > 20 && x < 40) h = 0.5f;
            heights[z * kW + x] = h;
        }
    }
    const float lo = *std::min_element(heights.begin(), heights.end());
    const float hi = *std::max_element(heights.begin(), heights.end());
    btHeightfieldTerrainShape plain(kW, kL, heights.data(), lo, hi, 1, false);
    TerrainShape blocked(kW, kL, heights.data(), lo, hi);
    const btVector3 scaling(3, 1.5f, 2);
    plain.setLocalScaling(scaling);
    blocked.setLocalScaling(scaling);

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> px(-100, 100), pz(-60, 60), py(-12, 12), ext(0.1f, 6);
    int withTriangles = 0, without = 0;
    for (int i = 0; i < 3000; ++i) {
        btVector3 c(px(rng), py(rng), pz(rng)), e(ext(rng), ext(rng) * 0.5f, ext(rng));
        // Some boxes sit just over the flat valley, the case a car on the road is.
        if (i % 3 == 0) c = btVector3(px(rng) * 0.25f, 0.5f * 1.5f + e.y() + 0.01f, pz(rng));
        Collect a, b;
        plain.processAllTriangles(&a, c - e, c + e);
        blocked.processAllTriangles(&b, c - e, c + e);
        ASSERT_EQ(a.got, b.got) << "box " << i;
        (a.got.empty() ? without : withTriangles)++;
    }
    // Both kinds of box were tried.
    EXPECT_GT(withTriangles, 300);
    EXPECT_GT(without, 300);
}

// The box is kept for the last transform: it must follow a new transform, a new scaling and a
// new margin exactly as Bullet's own would.
TEST(TerrainShapeTest, BoxFollowsTransformScalingAndMargin) {
    constexpr int kW = 9, kL = 7;
    std::vector<float> heights(kW * kL);
    for (size_t i = 0; i < heights.size(); ++i) heights[i] = std::sin(i * 0.7f) * 3;
    btHeightfieldTerrainShape plain(kW, kL, heights.data(), -3.0f, 3.0f, 1, false);
    TerrainShape kept(kW, kL, heights.data(), -3.0f, 3.0f);
    auto same = [&](const btTransform& t) {
        btVector3 a0, a1, b0, b1;
        plain.getAabb(t, a0, a1);
        kept.getAabb(t, b0, b1);
        kept.getAabb(t, b0, b1);  // a second ask, from the kept box
        EXPECT_EQ(a0, b0);
        EXPECT_EQ(a1, b1);
    };
    const btTransform still(btQuaternion::getIdentity(), btVector3(1, 2, 3));
    same(still);
    same(btTransform(btQuaternion(btVector3(0, 1, 0), 0.4f), btVector3(-5, 0, 2)));
    same(still);
    plain.setLocalScaling(btVector3(2, 0.5f, 3));
    kept.setLocalScaling(btVector3(2, 0.5f, 3));
    same(still);
    plain.setMargin(0.3f);
    kept.setMargin(0.3f);
    same(still);
}

// A box at NaN (a body whose position blew up) or at infinity, and a shape scaled to infinity
// (a size of 1e39 read as a float), quantize to the ends of int's range: the cells around
// them are found without overflowing, and whatever is handed out is the shape's own.
TEST(TerrainShapeTest, BoxesAndScalesOutOfRangeAreAnsweredWithoutOverflow) {
    constexpr int kW = 9, kL = 9;
    std::vector<float> heights(kW * kL, 1.0f);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    for (const btVector3& scaling : {btVector3(2, 1, 2), btVector3(inf, 1, inf)}) {
        TerrainShape shape(kW, kL, heights.data(), 0.0f, 2.0f);
        shape.setLocalScaling(scaling);
        const btVector3 boxes[][2] = {{btVector3(nan, nan, nan), btVector3(nan, nan, nan)},
                                      {btVector3(-inf, -inf, -inf), btVector3(inf, inf, inf)},
                                      {btVector3(-1e30f, 0, -1e30f), btVector3(1e30f, 2, 1e30f)},
                                      {btVector3(1e30f, 0, 1e30f), btVector3(2e30f, 2, 2e30f)}};
        for (const auto& box : boxes) {
            Collect got;
            shape.processAllTriangles(&got, box[0], box[1]);
            EXPECT_LE(got.got.size(), size_t{(kW - 1) * (kL - 1) * 2 * 3});
            EXPECT_FALSE(shape.UntouchedWithin(box[0], box[1]) && !got.got.empty());
        }
    }
}

}  // namespace
}  // namespace paddock::test
