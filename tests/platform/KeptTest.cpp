// The kept value: worked out once per key, again when any part of the key moves or it is
// forgotten, and compared against a key of references without copying it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "platform/Kept.h"

namespace paddock {
namespace {

TEST(KeptTest, WorksOutAgainOnlyWhenTheKeyMovesOrItIsForgotten) {
    Kept<std::tuple<uint64_t, std::string>, std::string> kept;
    int made = 0;
    auto ask = [&](uint64_t stamp, const std::string& track) {
        return kept.For(std::tie(stamp, track), [&] { return track + std::to_string(++made); });
    };
    EXPECT_EQ(ask(1, "speedway"), "speedway1");
    EXPECT_EQ(ask(1, "speedway"), "speedway1");
    EXPECT_EQ(ask(2, "speedway"), "speedway2");  // the stamp moved
    EXPECT_EQ(ask(2, "oval"), "oval3");          // another input, same stamp
    EXPECT_EQ(ask(2, "oval"), "oval3");
    kept.Forget();
    EXPECT_EQ(ask(2, "oval"), "oval4");
    EXPECT_EQ(made, 4);
}

TEST(KeptTest, AFirstAskWorksOutEvenForADefaultKey) {
    // Nothing is kept yet, so a key equal to the default one must not read the default value.
    Kept<uint64_t, bool> kept;
    EXPECT_TRUE(kept.For(uint64_t{0}, [] { return true; }));
}

}  // namespace
}  // namespace paddock
