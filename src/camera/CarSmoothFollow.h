/*
 * Declares the follow settings, which Reflect exposes by name, beside the private state that
 * LateUpdate updates each frame.
 */
#pragma once
// A plain trailing camera for any target: damped height and heading, a distance widened by
// the speed of a given rigid body, and no look-back.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"
#include "platform/Vector3.h"
#include "platform/physics/Rigidbody.h"

namespace paddock {

class CarSmoothFollow : public Component {
  public:
    // While this is unset the camera stays where it is.
    Ref<Transform> target;
    Ref<Rigidbody> parentRigidbody;  ///< whose speed widens the distance
    float distance = 20;
    float height = 5;
    // Multiplied by the frame time to give the share of the gap closed, so a larger value follows
    // faster.
    float heightDamping = 2;
    float lookAtHeight = 0;
    float rotationSnapTime = 0.3f;
    float distanceSnapTime = 0;
    // Extra distance per unit of speed: 0.1 at speed 30 adds 3, and 0 switches the effect off.
    float distanceMultiplier = 0;

    static void Reflect(TypeBuilder<CarSmoothFollow>& t) {
        t.Field("target", &CarSmoothFollow::target)
            .Field("parentRigidbody", &CarSmoothFollow::parentRigidbody)
            .Field("distance", &CarSmoothFollow::distance)
            .Field("height", &CarSmoothFollow::height)
            .Field("heightDamping", &CarSmoothFollow::heightDamping)
            .Field("lookAtHeight", &CarSmoothFollow::lookAtHeight)
            .Field("rotationSnapTime", &CarSmoothFollow::rotationSnapTime)
            .Field("distanceSnapTime", &CarSmoothFollow::distanceSnapTime)
            .Field("distanceMultiplier", &CarSmoothFollow::distanceMultiplier);
    }

    void OnEnable() override;
    void LateUpdate() override;

    // The smoothed distance, which may differ from `distance`.
    float usedDistanceNow() const { return usedDistance; }

  private:
    bool initialised_ = false;
    Vector3 lookAtVector;
    float usedDistance = 0;
    float wantedRotationAngle = 0;
    float currentRotationAngle = 0;
    float wantedHeight = 0;
    float currentHeight = 0;
    Vector3 wantedPosition;
    // SmoothDampAngle reads and updates this on each call; clearing it between frames would lose
    // the motion's momentum.
    float yVelocity = 0;
    float zVelocity = 0;
};

}  // namespace paddock
