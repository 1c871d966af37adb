/*
 * Copies the target's x and z onto the marker each frame, while its height stays as Start computed
 * it.
 */
#include "camera/RacerPointer.h"

#include "platform/Transform.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(RacerPointer)

void RacerPointer::Start() {
    wantedHeight = transform()->position().y + height;
}

void RacerPointer::Update() {
    GameObject* racer = target.get();
    if (!racer) return;
    const Vector3 p = racer->transform()->position();
    transform()->SetPosition({p.x, wantedHeight, p.z});
}

}  // namespace paddock
