/*
 * Scalar functions for clamping, blending, wrapping, easing and rounding. Repeat is the base of
 * the angle functions: DeltaAngle wraps a difference with it, and the other angle functions use
 * DeltaAngle to go the short way round and then work on plain numbers. Their results are therefore
 * not wrapped back into 0 to 360.
 */
#pragma once
// Scalar helpers with the rounding and angle conventions the game logic relies on.
#include <algorithm>
#include <cmath>
#include <limits>

namespace paddock {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float Epsilon = 1.401298e-45f;

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float v) {
        // Equal ends would divide by zero, so they give 0 whatever v is.
        return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
    }
    // Rounding down rather than towards zero makes negative input wrap upwards: Repeat(-30, 360)
    // is -30 + 360 = 330. The clamp catches results that rounding pushes just outside the range.
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // Folds a wrap of twice the length into a rise and a fall: PingPong(5, 3) wraps to 5 in 0 to
    // 6, then gives 3 - |5 - 3| = 1.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2);
        return length - std::fabs(t - length);
    }
    /// Shortest difference between two angles in degrees, in [-180, 180].
    static float DeltaAngle(float current, float target) {
        float d = Repeat(target - current, 360.0f);
        // From 10 to 350 the wrapped difference is 340, which becomes -20, the shorter way.
        if (d > 180.0f) d -= 360.0f;
        return d;
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowards(float current, float target, float maxDelta) {
        // Landing on the target when it is within reach keeps the value from stepping past it and
        // swinging back.
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float d = DeltaAngle(current, target);
        if (-maxDelta < d && d < maxDelta) return target;
        // Aims at current + d, not at target: from 350 to 10 with a step of 15 this heads for 370
        // and returns 365.
        return MoveTowards(current, current + d, maxDelta);
    }
    /// Critically damped spring towards `target`; `velocity` carries over between calls.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float deltaTime, float maxSpeed = Infinity);
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float deltaTime, float maxSpeed = Infinity) {
        // Moves the target to the equivalent angle nearest current, so 350 to 10 eases towards 370
        // and not back through 180.
        target = current + DeltaAngle(current, target);
        return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
    }
    static float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger value. Its fixed lower bound keeps it above zero
        // when both values are 0, where the strict comparison would otherwise fail.
        return std::fabs(b - a) <
               std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8);
    }
    /// Rounds to the nearest integer, halves to the even neighbour.
    static float Round(float v) { return std::nearbyint(v); }
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    /// Smooth deterministic 2D gradient noise, about 0..1.
    static float PerlinNoise(float x, float y);
};

}  // namespace paddock
