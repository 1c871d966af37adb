#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/bullet/BroadRay.h"

namespace paddock::test {
namespace {

// The four-wide box tests of a ray and their axis-by-axis forms agree on every box: rays along
// the axes (zero and negative zero parts), rays shortened by a hit, boxes the ray touches at a
// face or an end, boxes behind it, NaN and infinite corners.
TEST(BroadRayTest, FourWideBoxTestsAgreeWithTheirOneByOneForms) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> at(-6, 6), size(0, 4), odd(0, 30), axis(0, 2);
    std::uniform_real_distribution<float> unit(-1, 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    int crossed = 0, near = 0;
    for (int round = 0; round < 4000; ++round) {
        RaycastQuery q;
        q.origin = {at(rng) * 0.5f, at(rng) * 0.5f, at(rng) * 0.5f};
        switch (odd(rng) % 4) {
            case 0: {  // along an axis, either way, the other parts signed zeros
                Vector3 d{odd(rng) % 2 ? -0.0f : 0.0f, 0.0f, odd(rng) % 2 ? -0.0f : 0.0f};
                float* part = &d.x + axis(rng);
                *part = odd(rng) % 2 ? -1.0f : 1.0f;
                q.direction = d;
                break;
            }
            default: {
                Vector3 d{unit(rng), unit(rng), unit(rng)};
                q.direction = d.magnitude() > 1e-3f ? d.normalized() : Vector3::up();
            }
        }
        q.maxDistance = size(rng) * 1.5f + 0.25f;
        BroadRay ray(q, 0);
        if (odd(rng) % 3 == 0) ray.best = q.maxDistance * 0.5f;  // a hit found already
        for (int k = 0; k < 20; ++k) {
            btVector3 lo, hi;
            for (int a = 0; a < 3; ++a) {
                lo[a] = at(rng) * 0.5f;
                hi[a] = lo[a] + size(rng) * 0.5f;
            }
            switch (odd(rng)) {
                case 0:
                    lo[axis(rng)] = nan;
                    break;
                case 1:
                    hi[axis(rng)] = inf;
                    break;
                case 2:
                    lo[axis(rng)] = -inf;
                    break;
                default:
                    break;
            }
            const bool n = ray.Near(lo, hi), c = ray.Crosses(lo, hi);
            EXPECT_EQ(n, ray.NearOneByOne(lo, hi)) << round << " " << k;
            EXPECT_EQ(c, ray.CrossesOneByOne(lo, hi)) << round << " " << k;
            near += n;
            crossed += c;
        }
    }
    // Both answers came up often.
    EXPECT_GT(near, 2000);
    EXPECT_GT(crossed, 800);
    EXPECT_LT(crossed, near);
}

}  // namespace
}  // namespace paddock::test
