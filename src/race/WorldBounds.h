#pragma once
// The space a race can take place in: the box around the track's fixed, solid colliders. A car
// further below the lowest of them than any drop on the track, beside the box, or at no finite
// place at all has left the world, and nothing on its way will ever bring it back.
#include "platform/Vector3.h"

namespace paddock {

class Scene;

class WorldBounds {
  public:
    /// (m) how far below the lowest ground a car may be before it counts as gone.
    static constexpr float kFallMargin = 20;

    /// The box around the active colliders of `scene` that are neither triggers nor carried
    /// by a body; empty for a scene without any.
    static WorldBounds Of(const Scene& scene);

    bool empty() const { return empty_; }
    Vector3 min() const { return min_; }
    Vector3 max() const { return max_; }
    /// (m) height of the lowest fixed collider.
    float lowestGround() const { return min_.y; }

    /// Whether a car at `position` has left the world: a point that is not finite, or more
    /// than `kFallMargin` below the lowest ground, or beside the box across (x or z).
    bool Left(Vector3 position) const;

  private:
    void Add(Vector3 p);

    bool empty_ = true;
    Vector3 min_, max_;
};

}  // namespace paddock
