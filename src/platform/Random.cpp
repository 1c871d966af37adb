/*
 * Draws every random number from the one static Pcg32 held by G(), so each call moves the sequence
 * for all later ones.
 */
#include "platform/Random.h"

namespace paddock {

namespace {
// PCG32: small, fast, and the same sequence on every compiler.
struct Pcg32 {
    uint64_t state = 0x853c49e6748fea9bULL;
    uint64_t inc = 0xda3e39cb94b95bdbULL;
    uint32_t Next() {
        uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = static_cast<uint32_t>(old >> 59u);
        // The mask turns a shift by 32, undefined and due when rot is 0, into a shift by 0.
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
    }
    void Seed(uint64_t seed) {
        state = 0;
        inc = (seed << 1u) | 1u;
        Next();
        state += seed ^ 0x9e3779b97f4a7c15ULL;
        Next();
    }
};
Pcg32& G() {
    static Pcg32 g;
    return g;
}
}  // namespace

void Random::InitState(uint64_t seed) { G().Seed(seed); }
uint32_t Random::NextUInt() { return G().Next(); }

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Rejection keeps the draw uniform for any span.
    uint64_t limit = (0x100000000ULL / span) * span;
    // For a span of 10 the limit is 4294967290, so the top 6 values are thrown away and a call may
    // use more than one draw.
    uint64_t r;
    do {
        r = G().Next();
    } while (r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

// 24 bits fit a float exactly, and the divisor is their maximum, so both 0 and 1 can come up.
float Random::value() { return static_cast<float>(G().Next() >> 8) / 16777215.0f; }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

}  // namespace paddock
