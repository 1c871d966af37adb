#include "vehicle/CollisionSparks.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Quaternion.h"
#include "platform/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace paddock {

int CollisionSparks::BurstSize(float impactSpeed) const {
    if (!(impactSpeed >= minImpactSpeed)) return 0;
    int n = static_cast<int>(std::lround(impactSpeed * sparksPerMps));
    return std::clamp(n, 1, std::max(maxBurst, 1));
}

void CollisionSparks::OnCollisionEnter(const Collision& collision) {
    ParticleSystem* emitter = sparks.get();
    // Only fixed things strike sparks: another car's carbon just bumps.
    if (!emitter || collision.rigidbody || collision.contactCount() == 0) return;
    // A replay (the time-trial ghost) is moved by hand and hits nothing.
    if (auto* own = GetComponent<Rigidbody>(); own && own->isKinematic) return;
    const int burst = BurstSize(collision.relativeVelocity.magnitude());
    if (burst == 0) return;
    const ContactPoint& contact = collision.GetContact(0);
    // Off the wall and on along the way the car was going.
    Vector3 along = Vector3::ProjectOnPlane(-collision.relativeVelocity, contact.normal);
    Vector3 dir = contact.normal + (along.sqrMagnitude() > 1e-6f ? along.normalized() : Vector3{});
    if (dir.sqrMagnitude() < 1e-6f) dir = Vector3::up();
    emitter->transform()->SetPositionAndRotation(contact.point,
                                                 Quaternion::LookRotation(dir.normalized()));
    emitter->Emit(burst);
}

PADDOCK_REGISTER_COMPONENT(CollisionSparks)

}  // namespace paddock
