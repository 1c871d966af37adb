/*
 * Fills the sine table once during static initialisation, so static initialisers in other files
 * must not count on At; Reference computes the sine directly.
 */
#include "engine/audio/SineTable.h"

#include <cmath>

namespace paddock {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

double SineTable::Reference(double phase) {
    return std::sin(kTwoPi * phase);
}

const std::array<double, SineTable::kSteps + 2> SineTable::table_ = [] {
    std::array<double, kSteps + 2> v{};
    for (int i = 0; i < kSteps + 2; ++i) v[i] = std::sin(kTwoPi * i / kSteps);
    return v;
}();

}  // namespace paddock
