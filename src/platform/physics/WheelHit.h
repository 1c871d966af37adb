#pragma once
// Where and how a wheel touches the ground. All zero (normal included) when it does not.
#include "platform/Ref.h"
#include "platform/Vector3.h"

namespace paddock {

class Collider;

struct WheelHit {
    Ref<Collider> collider;
    Vector3 point;        ///< contact, world (m)
    Vector3 normal;       ///< ground normal, world
    Vector3 forwardDir;   ///< rolling direction on the ground
    Vector3 sidewaysDir;  ///< to the wheel's right on the ground
    float force = 0;      ///< suspension force, the tyre's load (N)
    /// (wheel surface speed − ground speed) / the larger of the two: 0 rolling freely, +1 pure
    /// wheel spin, −1 locked.
    float forwardSlip = 0;
    /// Slip angle (rad): the sideways speed against the rolling speed; positive sliding right.
    float sidewaysSlip = 0;
    int triangleIndex = -1;  ///< of the ground mesh, or -1
};

}  // namespace paddock
