#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "PhysicsFixture.h"

namespace paddock::test {
namespace {

// The builders of the fixture, run as a whole drive from nothing.
class Drive : public PhysicsTest {
  public:
    void TestBody() override {}
    std::vector<float> Run() {
        SetUp();
        Track();
        StaticBox("Barrier", {6, 1, 120}, {1, 2, 200})->gameObject()->layer =
            LayerMask::NameToLayer("Track");
        TestCar a = Car("A", {0, 0.25f, 0});
        TestCar b = Car("B", {2.5f, 0.25f, 8}, 10);
        std::vector<float> poses;
        for (int i = 0; i < 1500; ++i) {  // 30 s
            float t = i * kDt;
            // Scripted: throttle with a slalom, a hard stop at 12 s, then a spin-up and weave.
            float steer = 20 * std::sin(t * 1.3f);
            if (t > 12 && t < 14) {
                a.Drive(0, 20000, 0);
            } else {
                a.Drive(t < 20 ? 700 : 800, 0, steer);
            }
            b.Drive(600, 0, -steer * 0.5f);
            Step();
        }
        for (const TestCar* c : {&a, &b}) {
            Vector3 p = c->root->transform()->position();
            Quaternion q = c->root->transform()->rotation();
            Vector3 v = c->body->velocity();
            poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z});
            for (WheelCollider* w : c->wheels) poses.push_back(w->rpm());
        }
        TearDown();
        return poses;
    }
};

TEST(DeterminismTest, TwoIdenticalThirtySecondDrivesEndBitIdentical) {
    std::vector<float> first = Drive().Run();
    std::vector<float> second = Drive().Run();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // The drive went somewhere, so the comparison means something.
    EXPECT_GT(std::fabs(first[2]) + std::fabs(first[0]), 50.0f);
    for (float f : first) EXPECT_TRUE(std::isfinite(f));
}

}  // namespace
}  // namespace paddock::test
