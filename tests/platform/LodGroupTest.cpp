// The level an LODGroup picks by distance: each level up to its distance, nothing past the last,
// and the bias keeping finer levels further out.
#include <gtest/gtest.h>

#include "platform/render/LODGroup.h"

namespace paddock::test {
namespace {

TEST(LodGroupSelection, PicksTheLevelByDistance) {
    LODGroup lod;
    lod.distances = {50, 400};
    struct Case {
        float distance, bias;
        int level;
    } cases[] = {
        {0, 1, 0},  {49.9f, 1, 0}, {50, 1, 1},   {399, 1, 1},   {400, 1, -1}, {5000, 1, -1},
        {90, 2, 0}, {790, 2, 1},   {810, 2, -1}, {30, 0.5f, 1}, {-1, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lod.SelectLevel(c.distance, c.bias), c.level)
            << "at " << c.distance << " m with bias " << c.bias;
    }
    EXPECT_EQ(lod.levelCount(), 2);
    LODGroup none;
    EXPECT_EQ(none.SelectLevel(1e6f), 0) << "without distances level 0 shows everywhere";
}

}  // namespace
}  // namespace paddock::test
