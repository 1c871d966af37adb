#include "race/OffRoad.h"

#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(OffRoad)

namespace {
// A car's colliders sit on its parts; the tag is on the car, the object of its body.
bool IsPlayer(Collider* other) {
    if (!other) return false;
    if (other->gameObject()->CompareTag("Player")) return true;
    Rigidbody* body = other->attachedRigidbody();
    return body && body->gameObject()->CompareTag("Player");
}
}  // namespace

void OffRoad::Start() {
    PlayerPrefs::SetInt(ProfileKeys::OffRoad, 0);
}

void OffRoad::OnTriggerEnter(Collider* other) {
    if (IsPlayer(other)) PlayerPrefs::SetInt(ProfileKeys::OffRoad, 1);
}

void OffRoad::OnTriggerExit(Collider* other) {
    if (IsPlayer(other)) PlayerPrefs::SetInt(ProfileKeys::OffRoad, 0);
}

}  // namespace paddock
