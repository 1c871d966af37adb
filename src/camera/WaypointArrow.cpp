/*
 * Finds the arrow by name once in Start, then turns it a little each frame toward the current node
 * of the player's path. Objects not tagged as the player leave the arrow alone.
 */
#include "camera/WaypointArrow.h"

#include "platform/Quaternion.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "race/Statistics.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(WaypointArrow)

void WaypointArrow::Start() {
    _stats = GetComponent<Statistics>();
    waypointArrow = GameObject::Find("WaypointArrow");
}

void WaypointArrow::Update() {
    GameObject* arrow = waypointArrow.get();
    Statistics* stats = _stats.get();
    if (!arrow || !stats || !CompareTag("Player") || stats->path.empty()) return;

    // An arrow under no camera counts as under a switched-off one.
    const Camera* cam = arrow->transform()->root()->gameObject()->GetComponent<Camera>();
    if (stats->finishedRace || stats->knockedOut || !cam || !cam->enabled()) {
        arrow->SetActive(false);
        return;
    }
    arrow->SetActive(true);
    const int n = stats->currentNodeNumber;
    if (n < 0 || n >= static_cast<int>(stats->path.size()) || !stats->path[n]) return;
    Transform* t = arrow->transform();
    Vector3 direction = stats->path[n]->transform()->position() - t->position();
    // Height is dropped so the arrow turns about the vertical only.
    direction.y = 0;
    // An arrow right above or below the node has no direction to turn to, so it keeps its
    // rotation.
    if (direction.sqrMagnitude() < 1e-8f) return;
    const Quaternion wanted = Quaternion::LookRotation(direction, Vector3::up());
    t->SetRotation(Quaternion::Slerp(t->rotation(), wanted, Time::deltaTime() * rotateSpeed));
}

}  // namespace paddock
