#pragma once
// Axis-aligned box in world or mesh space.
#include "platform/Vector3.h"

namespace paddock {

struct Bounds {
    Vector3 center;
    Vector3 extents;  ///< half the size (m)

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 lo, Vector3 hi);
    /// Grows the box to hold `p`.
    void Encapsulate(Vector3 p);
    bool Contains(Vector3 p) const;
};

}  // namespace paddock
