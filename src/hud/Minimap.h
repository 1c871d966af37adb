#pragma once
// The HUD's minimap: the track's outline from the route, every racer a marker with its
// position number, the player an arrow (the others discs) in its own colour; north-up or
// turning with the car by the profile's setting. Drawn as one vector shape, rebuilt each frame.
#include <vector>

#include "hud/MinimapProjection.h"
#include "platform/Color.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"

namespace paddock {

class GameObject;
class RaceUI;
class VectorShape;

class Minimap {
  public:
    explicit Minimap(RaceUI& ui) : ui_(ui) {}

    void Write(GameObject* player);
    const MinimapProjection& projection() const { return projection_; }

    static constexpr Color kPlayerColour{1.0f, 0.82f, 0.1f, 1};
    static constexpr Color kRacerColour{0.92f, 0.92f, 0.95f, 1};
    /// A racer's marker at `at` (map units); `direction` in radians clockwise from up. The
    /// player's is an arrow pointing that way, the others a disc; `aspect` is the map's width
    /// per height.
    static void AddMarker(VectorShape& shape, Vector2 at, float direction, bool player,
                          float aspect);
    /// The number in segment figures, its lower-left corner at `at`, `height` tall (map units).
    static void AddNumber(VectorShape& shape, int number, Vector2 at, float height, float aspect,
                          Color colour);

  private:
    bool Build();

    RaceUI& ui_;
    MinimapProjection projection_;
    std::vector<Vector3> outline_;
    bool built_ = false;
    bool rotates_ = false;
    float aspect_ = 1;
};

}  // namespace paddock
