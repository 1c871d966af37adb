#pragma once
// The chase camera: trails the player's car at a distance that grows with its speed, with
// damped height and heading, and looks backwards while the car reverses or the "LookBack" binding
// (C) is held.
// Moves after every frame, once all cars have moved.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"
#include "platform/Vector3.h"

namespace paddock {

class PlayerCamera : public Component {
  public:
    Ref<Transform> target;  ///< the followed car; found by the tag "Player" when empty
    float distance = 3.5f;  ///< (m) base trailing distance
    float height = 1.5f;    ///< (m) above the target
    float heightDamping = 2;
    float lookAtHeight = 0;             ///< (m) look-at point above the target
    float rotationSnapTime = 0.35f;     ///< (s) smooth time of the heading
    float distanceSnapTime = 1.5f;      ///< (s) smooth time of the distance
    float distanceMultiplier = 0.025f;  ///< extra metres per m/s of target speed

    static void Reflect(TypeBuilder<PlayerCamera>& t) {
        t.Field("target", &PlayerCamera::target)
            .Field("distance", &PlayerCamera::distance)
            .Field("height", &PlayerCamera::height)
            .Field("heightDamping", &PlayerCamera::heightDamping)
            .Field("lookAtHeight", &PlayerCamera::lookAtHeight)
            .Field("rotationSnapTime", &PlayerCamera::rotationSnapTime)
            .Field("distanceSnapTime", &PlayerCamera::distanceSnapTime)
            .Field("distanceMultiplier", &PlayerCamera::distanceMultiplier);
    }

    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

    float usedDistanceNow() const { return usedDistance; }
    float headingNow() const { return currentRotationAngle; }
    float wantedHeading() const { return wantedRotationAngle; }

  private:
    bool initialised_ = false;
    Vector3 lookAtVector;
    float usedDistance = 0;
    float wantedRotationAngle = 0;
    float currentRotationAngle = 45;
    float wantedHeight = 0;
    float currentHeight = 0;
    Vector3 wantedPosition;
    float yVelocity = 0;
    float zVelocity = 0;
};

}  // namespace paddock
