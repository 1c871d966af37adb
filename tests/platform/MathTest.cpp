// Maths with the conventions the game relies on.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "platform/Mathf.h"
#include "platform/Quaternion.h"
#include "platform/Random.h"

namespace paddock {
namespace {

// Halves are exact in a float, so these are true ties. Rounding them away from zero would give 1
// for 0.5 and 3 for 2.5, where 0 and 2 are expected.
TEST(Mathf, RoundToIntSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float in;
        int out;
    };
    for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-0.5f, 0}, Case{-1.5f, -2},
                   Case{2.4f, 2}, Case{2.6f, 3}}) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
    }
}

TEST(Mathf, AnglesWrapTheShortWay) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    // Half of the 20 degree turn is added to 350, and the result stays 360 and is not wrapped to
    // 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    float v = 0;
    float x = 0;
    // v carries the speed from one step to the next, so it must live outside the loop. 600 steps
    // of 1/60 s are 10 s, many times the smoothing time of 0.3.
    for (int i = 0; i < 600; ++i) x = Mathf::SmoothDamp(x, 10, v, 0.3f, 1.0f / 60);
    EXPECT_NEAR(x, 10, 1e-3);
}

TEST(Quaternion, EulerRoundTripsAndFollowsTheLeftHandedConvention) {
    Quaternion yaw = Quaternion::Euler(0, 90, 0);
    Vector3 f = yaw * Vector3::forward();
    EXPECT_NEAR(f.x, 1, 1e-6);  // turning right faces +x
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{350, 45, 5}, Vector3{0, 270, 0}}) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        // Different angle triples can name the same rotation, so the rotations are compared and
        // not the three numbers.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 0, 1e-2);
    }
    // The direction is not of unit length; only where it points counts.
    Quaternion look = Quaternion::LookRotation({1, 0, 1});
    EXPECT_NEAR(look.eulerAngles().y, 45, 1e-3);
}

TEST(Quaternion, AHalfAngleWorkedOutAheadTurnsToTheSameBitsAsAngleAxis) {
    // The sensors' constant angles among others: a constant must not round differently from
    // the same angle arriving at run time.
    volatile float fromOutside = 0;
    // Comparing bits tells 0 from -0, which == on floats would treat as equal.
    auto bits = [](Vector3 v) {
        return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y),
                                       std::bit_cast<uint32_t>(v.z)};
    };
    const Vector3 forward = Vector3{0.03f, -0.01f, 0.9995f};
    for (Vector3 axis : {Vector3::up(), Vector3{0.01f, 0.999f, -0.02f}, Vector3{0, 3, 0},
                         Vector3{0.3f, -2, 0.7f}}) {
        // kTurns and kAngles are matched by index: a new angle goes into both at the same place,
        // and the loop's 9 must grow with them.
        const Quaternion::HalfAngle kTurns[] = {
            Quaternion::HalfAngle(30),  Quaternion::HalfAngle(-30), Quaternion::HalfAngle(15),
            Quaternion::HalfAngle(-15), Quaternion::HalfAngle(7),   Quaternion::HalfAngle(-7),
            Quaternion::HalfAngle(90),  Quaternion::HalfAngle(-90), Quaternion::HalfAngle(0)};
        const float kAngles[] = {30, -30, 15, -15, 7, -7, 90, -90, 0};
        for (int k = 0; k < 9; ++k) {
            fromOutside = kAngles[k];
            const Quaternion slow = Quaternion::AngleAxis(fromOutside, axis);
            // This overload is given a unit axis, while the plain one gets the axis as it is. The
            // axis {0, 3, 0} therefore also checks that the plain one allows for length.
            const Quaternion fast = Quaternion::AngleAxis(kTurns[k], axis.normalized());
            EXPECT_EQ(bits(slow * forward), bits(fast * forward)) << kAngles[k];
            EXPECT_EQ(std::bit_cast<uint32_t>(slow.w), std::bit_cast<uint32_t>(fast.w));
        }
    }
    // No turn keeps the sign of its zero, as the sine of a signed zero does.
    for (float zero : {0.0f, -0.0f}) {
        fromOutside = zero;
        const Quaternion::HalfAngle half(fromOutside);
        // An ordinary comparison would pass for the wrong zero, hence the bits.
        EXPECT_EQ(std::bit_cast<uint32_t>(half.s), std::bit_cast<uint32_t>(zero));
        EXPECT_EQ(half.c, 1.0f);
    }
}

TEST(Quaternion, EulerYIsTheYOfEulerAnglesToTheBit) {
    Random::InitState(7);
    // The hard cases come first: pitch at straight up and down, where yaw and roll run together,
    // then a quaternion with a squared length of 4.14, and one that is all zeros.
    std::vector<Quaternion> qs = {Quaternion::identity(),
                                  Quaternion::Euler(90, 30, 0),
                                  Quaternion::Euler(-90, 200, 10),
                                  Quaternion::Euler(0, 180, 0),
                                  Quaternion{0.3f, -0.2f, 0.1f, 2.0f},
                                  Quaternion{0, 0, 0, 0}};
    for (int i = 0; i < 500; ++i) {
        qs.push_back(Quaternion::Euler(Random::Range(-360.0f, 360.0f),
                                       Random::Range(-360.0f, 360.0f),
                                       Random::Range(-360.0f, 360.0f)));
    }
    for (const Quaternion& q : qs) {
        // Bits are compared because a NaN never equals itself, and because the short way must not
        // differ even in the last place.
        EXPECT_EQ(std::bit_cast<uint32_t>(q.eulerY()), std::bit_cast<uint32_t>(q.eulerAngles().y))
            << q.x << " " << q.y << " " << q.z << " " << q.w;
    }
}

TEST(PerlinNoise, IsSmoothDeterministicAndAboutZeroToOne) {
    float lo = 1, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        // Gradient noise has the same value at every whole-numbered point. These steps make x and
        // y whole together only when i is a multiple of 100, so the samples do spread out.
        float x = i * 0.37f, y = i * 0.11f;
        float v = Mathf::PerlinNoise(x, y);
        EXPECT_EQ(v, Mathf::PerlinNoise(x, y));
        // Allows a slope of at most about 10 per unit, which a jump between neighbouring cells
        // would break.
        EXPECT_LT(std::fabs(Mathf::PerlinNoise(x + 0.001f, y) - v), 0.01f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    // A constant 0.5 would pass every check above; these two demand real variation.
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
}

TEST(Random, ASeedFixesTheSequenceAndRangesHoldTheirBounds) {
    Random::InitState(42);
    std::vector<int> a;
    for (int i = 0; i < 100; ++i) a.push_back(Random::Range(1, 18));
    // The generator's state is shared, so seeding again restarts the sequence and the second loop
    // must draw in the same way as the first.
    Random::InitState(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(1, 18), a[i]);
    for (int v : a) {
        EXPECT_GE(v, 1);
        // Whole-number ranges leave out their upper end, so 17 is the largest value here; the
        // float range below may reach its end.
        EXPECT_LT(v, 18);
    }
    EXPECT_EQ(Random::Range(1, 1), 1) << "an empty range gives its start";
    for (int i = 0; i < 100; ++i) {
        float f = Random::Range(-2.0f, 3.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 3.0f);
    }
}

}  // namespace
}  // namespace paddock
