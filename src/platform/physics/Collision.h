#pragma once
// A new contact, as OnCollisionEnter sees it: the other side, the points and the impact speed.
// The pointers are valid during the callback only.
#include <vector>

#include "platform/Vector3.h"
#include "platform/physics/ContactPoint.h"

namespace paddock {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Collider* collider = nullptr;    ///< the other collider
    Rigidbody* rigidbody = nullptr;  ///< the other body, null for a static collider
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;
    /// Velocity of the other body relative to this one just before they touched (m/s).
    Vector3 relativeVelocity;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(i); }
};

}  // namespace paddock
