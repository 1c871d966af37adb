#pragma once
// Boxes laid out four at a time, coordinate by coordinate, so that one test meets four boxes
// at once without a branch per box that goes either way: each group of four holds the four
// low x, then the four low y, low z, high x, high y and high z. The rays test the bodies' boxes
// this way, as most rays pass far from most cars.
#include <LinearMath/btVector3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace paddock {

class FourBoxes {
  public:
    static constexpr size_t kLanes = 4;
    // Where each coordinate's four lanes begin within a group.
    static constexpr size_t kLoX = 0, kLoY = 4, kLoZ = 8, kHiX = 12, kHiY = 16, kHiZ = 20;
    static constexpr size_t kGroupFloats = 24;

    /// Room for `n` boxes, each inside out until it is set (it then meets no box within
    /// BT_LARGE_FLOAT of the origin).
    void Reset(size_t n) {
        n_ = n;
        floats_.assign(Groups() * kGroupFloats, BT_LARGE_FLOAT);
        for (size_t g = 0; g < Groups(); ++g) {
            float* group = &floats_[g * kGroupFloats];
            for (size_t k = kHiX; k < kGroupFloats; ++k) group[k] = -BT_LARGE_FLOAT;
        }
    }
    void Set(size_t i, const btVector3& lo, const btVector3& hi) {
        float* group = &floats_[i / kLanes * kGroupFloats] + i % kLanes;
        group[kLoX] = lo.x();
        group[kLoY] = lo.y();
        group[kLoZ] = lo.z();
        group[kHiX] = hi.x();
        group[kHiY] = hi.y();
        group[kHiZ] = hi.z();
    }
    size_t size() const { return n_; }

    /// f(i) for every box that meets the box from `lo` to `hi` (touching counts; a NaN rules
    /// nothing out), in order: four at a time where the build has SSE2.
    template <class F>
    void ForEachMeeting(const btVector3& lo, const btVector3& hi, F&& f) const {
#if defined(__SSE2__)
        const __m128 loX = _mm_set1_ps(lo.x()), loY = _mm_set1_ps(lo.y()),
                     loZ = _mm_set1_ps(lo.z());
        const __m128 hiX = _mm_set1_ps(hi.x()), hiY = _mm_set1_ps(hi.y()),
                     hiZ = _mm_set1_ps(hi.z());
        for (size_t first = 0; first < n_; first += kLanes) {
            const float* g = &floats_[first / kLanes * kGroupFloats];
            __m128 apart = _mm_or_ps(_mm_cmpgt_ps(_mm_loadu_ps(g + kLoX), hiX),
                                     _mm_cmplt_ps(_mm_loadu_ps(g + kHiX), loX));
            apart = _mm_or_ps(apart, _mm_or_ps(_mm_cmpgt_ps(_mm_loadu_ps(g + kLoZ), hiZ),
                                               _mm_cmplt_ps(_mm_loadu_ps(g + kHiZ), loZ)));
            apart = _mm_or_ps(apart, _mm_or_ps(_mm_cmpgt_ps(_mm_loadu_ps(g + kLoY), hiY),
                                               _mm_cmplt_ps(_mm_loadu_ps(g + kHiY), loY)));
            unsigned near = ~static_cast<unsigned>(_mm_movemask_ps(apart)) & 0xFu;
            if (n_ - first < kLanes)
                near &= (1u << (n_ - first)) - 1;  // the last group's empty lanes
            while (near != 0) {
                const int lane = __builtin_ctz(near);
                near &= near - 1;
                f(static_cast<uint32_t>(first + lane));
            }
        }
#else
        ForEachMeetingOneByOne(lo, hi, f);
#endif
    }

    /// ForEachMeeting() one box at a time: the plain path, built everywhere, that the four-wide
    /// one is held to.
    template <class F>
    void ForEachMeetingOneByOne(const btVector3& lo, const btVector3& hi, F&& f) const {
        for (size_t i = 0; i < n_; ++i) {
            const float* g = &floats_[i / kLanes * kGroupFloats] + i % kLanes;
            if (!(g[kLoX] > hi.x() || g[kHiX] < lo.x() || g[kLoZ] > hi.z() || g[kHiZ] < lo.z() ||
                  g[kLoY] > hi.y() || g[kHiY] < lo.y())) {
                f(static_cast<uint32_t>(i));
            }
        }
    }

  private:
    size_t Groups() const {
        return (n_ + kLanes - 1) / kLanes;
    }

    std::vector<float> floats_;
    size_t n_ = 0;
};

}  // namespace paddock
