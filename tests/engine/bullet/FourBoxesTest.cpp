#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/bullet/FourBoxes.h"

namespace paddock::test {
namespace {

// Boxes on a small lattice, so that many touch exactly, with some NaN and infinite corners.
struct Box {
    btVector3 lo, hi;
};
Box RandomBox(std::mt19937& rng) {
    std::uniform_int_distribution<int> at(-4, 4), size(0, 3), odd(0, 40);
    Box b;
    for (int a = 0; a < 3; ++a) {
        float lo = at(rng) * 0.5f;
        b.lo[a] = lo;
        b.hi[a] = lo + size(rng) * 0.5f;
    }
    switch (odd(rng)) {
        case 0:
            b.lo[odd(rng) % 3] = std::numeric_limits<float>::quiet_NaN();
            break;
        case 1:
            b.hi[odd(rng) % 3] = std::numeric_limits<float>::infinity();
            break;
        case 2:
            b.lo[odd(rng) % 3] = -std::numeric_limits<float>::infinity();
            break;
        case 3:
            std::swap(b.lo, b.hi);
            break;  // inside out
        default:
            break;
    }
    return b;
}

std::vector<uint32_t> Meeting(const FourBoxes& boxes, const Box& q, bool oneByOne) {
    std::vector<uint32_t> out;
    auto add = [&out](uint32_t i) { out.push_back(i); };
    if (oneByOne) {
        boxes.ForEachMeetingOneByOne(q.lo, q.hi, add);
    } else {
        boxes.ForEachMeeting(q.lo, q.hi, add);
    }
    return out;
}

// The four-wide test and the one-box-at-a-time one list the same boxes in the same order, for
// every count of boxes (full and part-filled last groups) and every kind of box, and both say
// what the overlap of the two boxes says.
TEST(FourBoxesTest, FourWideAndOneByOneListTheSameBoxesAsTheirOverlap) {
    std::mt19937 rng(7);
    for (size_t n = 0; n <= 13; ++n) {
        for (int round = 0; round < 40; ++round) {
            std::vector<Box> list;
            FourBoxes boxes;
            boxes.Reset(n);
            for (size_t i = 0; i < n; ++i) {
                list.push_back(RandomBox(rng));
                boxes.Set(i, list.back().lo, list.back().hi);
            }
            ASSERT_EQ(boxes.size(), n);
            for (int k = 0; k < 20; ++k) {
                const Box q = RandomBox(rng);
                std::vector<uint32_t> expected;
                for (size_t i = 0; i < n; ++i) {
                    const Box& b = list[i];
                    bool apart = false;
                    for (int a = 0; a < 3; ++a) apart |= b.lo[a] > q.hi[a] || b.hi[a] < q.lo[a];
                    if (!apart) expected.push_back(static_cast<uint32_t>(i));
                }
                EXPECT_EQ(Meeting(boxes, q, false), expected) << "n " << n;
                EXPECT_EQ(Meeting(boxes, q, true), expected) << "n " << n;
            }
        }
    }
}

// A box not yet set meets nothing within Bullet's large value, not even a box that wide; set,
// it is found.
TEST(FourBoxesTest, UnsetBoxesMeetNothing) {
    FourBoxes boxes;
    boxes.Reset(6);
    const float wide = BT_LARGE_FLOAT * 0.5f;
    const btVector3 lo(-wide, -wide, -wide), hi(wide, wide, wide);
    for (bool oneByOne : {false, true}) {
        EXPECT_TRUE(Meeting(boxes, {lo, hi}, oneByOne).empty());
    }
    boxes.Set(5, btVector3(0, 0, 0), btVector3(1, 1, 1));
    for (bool oneByOne : {false, true}) {
        EXPECT_EQ(Meeting(boxes, {lo, hi}, oneByOne), std::vector<uint32_t>{5});
    }
}

}  // namespace
}  // namespace paddock::test
