/*
 * Eases the camera's height, heading and trailing distance toward values taken from the target's
 * position, speed and heading, then aims it at the target. Update only looks for a target while
 * there is none; LateUpdate does the moving, and its smoothing state carries over in the members
 * from one frame to the next.
 */
#include "camera/PlayerCamera.h"

#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Quaternion.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "vehicle/Car_Controller.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(PlayerCamera)

void PlayerCamera::OnEnable() {
    // Set up once only: enabling the camera again keeps the heading it had reached, and a later
    // change of lookAtHeight is not picked up.
    if (initialised_) return;
    initialised_ = true;
    lookAtVector = {0, lookAtHeight, 0};
    if (currentRotationAngle <= 0) currentRotationAngle = 45;
    // Under the other cameras: the switcher decides which one shows.
    if (Camera* cam = GetComponent<Camera>()) cam->depth = -1;
}

void PlayerCamera::Update() {
    // The cars are spawned after the scene starts.
    if (target) return;
    if (GameObject* player = GameObject::FindWithTag("Player")) target = player->transform();
}

void PlayerCamera::LateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    const float dt = Time::deltaTime();
    const Vector3 tp = t->position();

    wantedHeight = tp.y + height;
    currentHeight = transform()->position().y;
    currentRotationAngle = Mathf::SmoothDampAngle(currentRotationAngle, wantedRotationAngle,
                                                  yVelocity, rotationSnapTime, dt);
    currentHeight = Mathf::Lerp(currentHeight, wantedHeight, heightDamping * dt);
    wantedPosition = {tp.x, currentHeight, tp.z};

    float speed = 0;
    if (auto* body = t->gameObject()->GetComponent<Rigidbody>())
        speed = body->velocity().magnitude();
    // The distance aimed for grows with speed: at 40 m/s the defaults give 3.5 + 40 * 0.025 = 4.5
    // m.
    usedDistance = Mathf::SmoothDampAngle(usedDistance, distance + speed * distanceMultiplier,
                                          zVelocity, distanceSnapTime, dt);
    // Turns the backward offset by the smoothed heading; half a turn on, the same offset puts the
    // camera in front of the car, looking back.
    wantedPosition += Quaternion::Euler(0, currentRotationAngle, 0) * Vector3{0, 0, -usedDistance};

    // Decided after the position, so a change of the look-back shows one frame later.
    const float heading = t->eulerAngles().y;
    bool lookBack = Input::GetButton("LookBack");
    if (auto* car = t->gameObject()->GetComponent<Car_Controller>())
        lookBack = lookBack || (car->reversing && car->currentSpeed > 3);
    wantedRotationAngle = lookBack ? heading + 180 : heading;

    transform()->SetPosition(wantedPosition);
    transform()->LookAt(tp + lookAtVector);
}

}  // namespace paddock
