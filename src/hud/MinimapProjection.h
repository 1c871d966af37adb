#pragma once
// Where the route and the racers go on the minimap: the track seen from above, x to the right
// and z (north) up, scaled to fit a rectangle in 0..1 coordinates with a margin. North-up keeps
// the map still; turning with the car rotates it about the track's centre so that the car's
// heading points up, scaled so the track fits in every rotation.
#include <vector>

#include "platform/Vector2.h"
#include "platform/Vector3.h"

namespace paddock {

class MinimapProjection {
  public:
    /// A closed smooth outline through the route's waypoints (the race's own curve kind,
    /// uniform Catmull-Rom), `perSegment` points between two waypoints.
    static std::vector<Vector3> Outline(const std::vector<Vector3>& waypoints, int perSegment);

    /// Fits `outline` into a rectangle `aspect` wide per unit of height.
    void Fit(const std::vector<Vector3>& outline, float aspect, bool rotates, float margin = 0.08f);
    /// The map point (0..1 of the rectangle) of `world`; `heading` is the car's yaw in degrees
    /// (clockwise from north seen from above), used only when the map turns.
    Vector2 ToMap(Vector3 world, float heading) const;
    /// The direction on the map (radians from up, clockwise) of a car heading `heading`.
    float MapHeading(float heading) const;
    bool rotates() const { return rotates_; }
    bool fitted() const { return scale_ > 0; }

  private:
    float cx_ = 0, cz_ = 0;  // (m) centre of the track
    float scale_ = 0;        // map units (of height) per metre
    float aspect_ = 1;
    bool rotates_ = false;
};

}  // namespace paddock
