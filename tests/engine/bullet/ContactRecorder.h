/*
 * Turns trigger and collision callbacks into lists that a test reads after stepping. Each callback
 * appends and nothing here clears, so a list's size is its event count. Names are copied, so
 * entries outlast the objects they name.
 */
#pragma once
// Counts the contact callbacks its object receives.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace paddock::test {

class ContactRecorder : public Component {
  public:
    struct Hit {
        std::string other;  // object of the collider reported
        float relativeSpeed = 0;
        int contacts = 0;
        Vector3 firstNormal;
    };
    std::vector<std::string> enters, exits;
    std::vector<Hit> collisions;

    void OnTriggerEnter(Collider* other) override { enters.push_back(other->gameObject()->name); }
    void OnTriggerExit(Collider* other) override { exits.push_back(other->gameObject()->name); }
    void OnCollisionEnter(const Collision& c) override {
        // With no contact points the normal stays Vector3{}, since there is no contact 0 to ask
        // for.
        collisions.push_back({c.collider->gameObject()->name, c.relativeVelocity.magnitude(),
                              c.contactCount(),
                              c.contactCount() ? c.GetContact(0).normal : Vector3{}});
    }
};

}  // namespace paddock::test
