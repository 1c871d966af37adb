#include "race/OffRoad.h"

#include "platform/PlayerPrefs.h"
#include "platform/physics/Collider.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(OffRoad)

void OffRoad::Start() { PlayerPrefs::SetInt("OFFROAD", 0); }

void OffRoad::OnTriggerEnter(Collider* other) {
    if (other && other->gameObject()->CompareTag("Player")) PlayerPrefs::SetInt("OFFROAD", 1);
}

void OffRoad::OnTriggerExit(Collider* other) {
    if (other && other->gameObject()->CompareTag("Player")) PlayerPrefs::SetInt("OFFROAD", 0);
}

}  // namespace paddock
