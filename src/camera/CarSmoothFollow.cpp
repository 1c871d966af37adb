/*
 * Trails the target from LateUpdate: height and heading ease from the camera's present pose, and
 * an offset turned by that heading then sets the camera behind the target. The smoothing
 * velocities and usedDistance carry over from frame to frame.
 */
#include "camera/CarSmoothFollow.h"

#include "platform/Mathf.h"
#include "platform/Quaternion.h"
#include "platform/Time.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(CarSmoothFollow)

void CarSmoothFollow::OnEnable() {
    if (initialised_) return;
    initialised_ = true;
    // Computed on the first enable only; later changes to lookAtHeight do not reach it.
    lookAtVector = {0, lookAtHeight, 0};
}

void CarSmoothFollow::LateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    const float dt = Time::deltaTime();
    const Vector3 tp = t->position();

    wantedHeight = tp.y + height;
    currentHeight = transform()->position().y;
    wantedRotationAngle = t->eulerAngles().y;
    // Unlike the chase camera, the heading starts from wherever the camera points now.
    currentRotationAngle = transform()->eulerAngles().y;

    currentRotationAngle = Mathf::SmoothDampAngle(currentRotationAngle, wantedRotationAngle,
                                                  yVelocity, rotationSnapTime, dt);
    // With heightDamping 2 and a 0.02 s frame, 4% of the remaining height gap closes.
    currentHeight = Mathf::Lerp(currentHeight, wantedHeight, heightDamping * dt);
    wantedPosition = {tp.x, currentHeight, tp.z};
    const float speed = parentRigidbody ? parentRigidbody->velocity().magnitude() : 0.0f;
    usedDistance = Mathf::SmoothDampAngle(usedDistance, distance + speed * distanceMultiplier,
                                          zVelocity, distanceSnapTime, dt);
    wantedPosition += Quaternion::Euler(0, currentRotationAngle, 0) * Vector3{0, 0, -usedDistance};
    transform()->SetPosition(wantedPosition);
    transform()->LookAt(tp + lookAtVector);
}

}  // namespace paddock
