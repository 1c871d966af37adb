#pragma once
// Contacts and triggers after each step: the touching pairs read off Bullet's manifolds, a
// trigger's enter and exit when its pairs change, a collision's enter for each pair that began
// touching, each delivered to the components of both objects.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/bullet/BulletWorld.h"
#include "platform/physics/ContactPoint.h"

namespace paddock {

class GameObject;

class ContactReporter {
  public:
    explicit ContactReporter(BulletWorld& world) : w_(world) {}

    /// Delivers what changed since the last step. Callbacks may change the scene: records are
    /// looked up by serial for each event.
    void Report();
    /// Forgets every pair (the scene is going).
    void Clear();

  private:
    using PairKey = std::pair<uint64_t, uint64_t>;
    struct PendingContact {
        PairKey key;
        ColliderRecord* colA = nullptr;  // side a's touching collider
        ColliderRecord* colB = nullptr;
        std::vector<ContactPoint> points;  // normals from b to a
    };

    /// A body's serial, or a static collider's.
    uint64_t KeyOf(const ObjectInfo& i) const;
    /// The collider of a manifold's side: its own, or the body's child `index`.
    ColliderRecord* ChildOf(const ObjectInfo& i, int index) const;
    void CollectContacts(std::vector<PairKey>& triggers, std::vector<PendingContact>& fresh,
                         std::vector<PairKey>& touching);
    /// The collider that speaks for a body or a static collider: the one on the body's own
    /// object when there is one, else its first.
    Collider* RepresentativeOf(uint64_t key) const;
    GameObject* ObjectOf(uint64_t key) const;
    Rigidbody* BodyOfKey(uint64_t key) const;
    void DeliverTrigger(const PairKey& k, bool enter);
    void DeliverCollision(const PendingContact& pc);

    BulletWorld& w_;
    std::vector<PairKey> triggerPairs_;  // (trigger collider, other body or collider)
    std::vector<PairKey> contactPairs_;  // (lower key, higher key)
};

}  // namespace paddock
