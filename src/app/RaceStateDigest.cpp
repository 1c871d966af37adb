/*
 * Hashes the motion state of the racers' bodies so two runs of a race can be compared by one
 * number. Step refreshes its list of bodies when the scene tree has changed, then feeds their
 * state through U32 to the byte-wise hash; the order of bodies and the exact bits of each float
 * count.
 */
#include "app/RaceStateDigest.h"

#include <bit>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "race/Statistics.h"

namespace paddock {

void RaceStateDigest::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
}

void RaceStateDigest::Step(Scene& scene) {
    // Looked up again only when the tree changed; inactive racers stay in the list.
    if (stamp_ != scene.TreeStamp()) {
        bodies_.clear();
        for (GameObject* root : scene.roots()) {
            for (Statistics* s : root->GetComponentsInChildren<Statistics>(true)) {
                if (auto* body = s->GetComponent<Rigidbody>()) bodies_.push_back(body);
            }
        }
        stamp_ = scene.TreeStamp();
    }
    // The count goes in first, so a racer that appears or leaves alters what is hashed.
    U32(static_cast<uint32_t>(bodies_.size()));
    for (Rigidbody* body : bodies_) {
        U32(body->gameObject()->activeInHierarchy() ? 1 : 0);
        const Vector3 p = body->position(), v = body->velocity(), w = body->angularVelocity();
        const Quaternion q = body->rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z}) {
            U32(std::bit_cast<uint32_t>(f));
        }
    }
}

}  // namespace paddock
