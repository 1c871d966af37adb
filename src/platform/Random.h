#pragma once
// Seeded uniform random numbers (one generator for the whole game, so a seed fixes a run).
#include <cstdint>

#include "platform/Vector3.h"

namespace paddock {

class Random {
public:
    static void InitState(uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    static float value();
    static Vector3 insideUnitSphere();
    static uint32_t NextUInt();
};

}  // namespace paddock
