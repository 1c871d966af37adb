/*
 * Turns Bullet's contact manifolds into trigger enter and exit calls and collision enter calls.
 * Report() gathers the pairs touching now, compares them with the sorted lists kept from the
 * previous report, stores the new lists and only then calls the components. Pairs are held as
 * serials, not pointers, and each event looks its records up again, because an earlier callback
 * may have destroyed one side. Clear() forgets the kept pairs without sending exits.
 */
#include "engine/bullet/ContactReporter.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/bullet/BulletConvert.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace paddock {

namespace {
// f(c) for each of the object's working components, listed first: a callback may add or
// destroy components.
template <class F>
void ForEachComponent(GameObject* go, F&& f) {
    // The list holds Refs and each is checked again just before its call, so a component destroyed
    // or disabled by an earlier one is skipped.
    if (!go) return;
    std::vector<Ref<Component>> list;
    for (auto& c : go->components()) list.emplace_back(c.get());
    for (auto& r : list) {
        Component* c = r.get();
        if (c && !c->destroyPending() && c->awoken() && c->isActiveAndEnabled()) f(c);
    }
}
}  // namespace

uint64_t ContactReporter::KeyOf(const ObjectInfo& i) const {
    // A static collider is known by its own serial, anything on a body by the body's. All contacts
    // of a body's colliders therefore share one key, and the common counter keeps collider and
    // body keys apart.
    if (i.collider && !i.body) return i.collider->serial;
    return i.body ? i.body->serial : i.collider->serial;
}

ColliderRecord* ContactReporter::ChildOf(const ObjectInfo& i, int index) const {
    // For a compound the index is the child number, which matches `solids`. An index out of range
    // falls back to the first solid, and a body without solids gives null.
    if (i.collider) return i.collider;
    const BodyRecord* b = i.body;
    if (index >= 0 && index < static_cast<int>(b->solids.size())) return b->solids[index];
    return b->solids.empty() ? nullptr : b->solids.front();
}

void ContactReporter::CollectContacts(std::vector<PairKey>& triggers,
                                      std::vector<PendingContact>& fresh,
                                      std::vector<PairKey>& touching) {
    int n = w_.dispatcher.getNumManifolds();
    for (int m = 0; m < n; ++m) {
        btPersistentManifold* mf = w_.dispatcher.getManifoldByIndexInternal(m);
        auto* i0 = static_cast<ObjectInfo*>(mf->getBody0()->getUserPointer());
        auto* i1 = static_cast<ObjectInfo*>(mf->getBody1()->getUserPointer());
        if (!i0 || !i1) continue;
        int first = -1;
        for (int p = 0; p < mf->getNumContacts(); ++p) {
            // Bullet keeps manifolds for shapes that are merely close, so a pair counts as
            // touching only from a gap of 1 mm or less.
            if (mf->getContactPoint(p).getDistance() <= 0.001f) {
                first = p;
                break;
            }
        }
        if (first < 0) continue;
        if (i0->trigger || i1->trigger) {
            const ObjectInfo& trig = i0->trigger ? *i0 : *i1;
            const ObjectInfo& other = i0->trigger ? *i1 : *i0;
            // Two triggers do not report each other, nor does a static trigger report a static
            // collider: at least one side needs a body.
            if (other.trigger || (!trig.body && !other.body)) continue;
            // The trigger is keyed by its own serial even on a body, so two triggers of one body
            // report separately; the other side is keyed by its body where it has one.
            triggers.push_back({trig.collider->serial, KeyOf(other)});
            continue;
        }
        uint64_t k0 = KeyOf(*i0), k1 = KeyOf(*i1);
        // Keys 12 and 7 are stored as {7, 12} with `swap` set, so the pair is the same whichever
        // way round Bullet lists it.
        bool swap = k1 < k0;
        PairKey key = swap ? PairKey{k1, k0} : PairKey{k0, k1};
        touching.push_back(key);
        // Already touching at the last report, so no new event. The search needs contactPairs_
        // sorted, which tidy() has seen to.
        if (std::binary_search(contactPairs_.begin(), contactPairs_.end(), key)) continue;
        // One pair can have several manifolds, for instance when a body touches with both its
        // compound and an attached concave collider; their points are merged into one event.
        auto it = std::find_if(fresh.begin(), fresh.end(),
                               [&](const PendingContact& c) { return c.key == key; });
        if (it == fresh.end()) {
            fresh.push_back({key, nullptr, nullptr, {}});
            it = fresh.end() - 1;
        }
        for (int p = first; p < mf->getNumContacts(); ++p) {
            const btManifoldPoint& pt = mf->getContactPoint(p);
            if (pt.getDistance() > 0.001f) continue;
            ColliderRecord* c0 = ChildOf(*i0, pt.m_index0);
            ColliderRecord* c1 = ChildOf(*i1, pt.m_index1);
            ContactPoint cp;
            cp.separation = pt.getDistance();
            // Side a is the lower key; Bullet's normal points from body 1 to body 0.
            Vector3 normal = FromBt(pt.m_normalWorldOnB);
            cp.point = FromBt(swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
            cp.normal = swap ? -normal : normal;
            cp.thisCollider = (swap ? c1 : c0) ? (swap ? c1 : c0)->collider : nullptr;
            cp.otherCollider = (swap ? c0 : c1) ? (swap ? c0 : c1)->collider : nullptr;
            if (!it->colA) it->colA = swap ? c1 : c0;
            if (!it->colB) it->colB = swap ? c0 : c1;
            it->points.push_back(cp);
        }
    }
    auto tidy = [](std::vector<PairKey>& v) {
        // set_difference and binary_search in Report() and here need sorted lists, and a pair
        // found in several manifolds must count once.
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    tidy(triggers);
    tidy(touching);
    // Delivery follows the keys and not the order of Bullet's manifolds.
    std::sort(fresh.begin(), fresh.end(),
              [](const PendingContact& a, const PendingContact& b) { return a.key < b.key; });
}

Collider* ContactReporter::RepresentativeOf(uint64_t key) const {
    if (auto it = w_.colliderBySerial.find(key); it != w_.colliderBySerial.end()) {
        return it->second->dead ? nullptr : it->second->collider;
    }
    auto it = w_.bodyBySerial.find(key);
    if (it == w_.bodyBySerial.end() || it->second->dead) return nullptr;
    const BodyRecord& b = *it->second;
    Collider* first = nullptr;
    for (const auto* list : {&b.solids, &b.attached}) {
        for (ColliderRecord* c : *list) {
            if (c->dead || c->isTrigger()) continue;
            // A collider on the body's own object is preferred, otherwise the first solid one
            // found. Triggers never stand for the body, so one with nothing but triggers gives
            // null.
            if (c->collider->gameObject() == b.rb->gameObject()) return c->collider;
            if (!first) first = c->collider;
        }
    }
    return first;
}

GameObject* ContactReporter::ObjectOf(uint64_t key) const {
    if (auto it = w_.colliderBySerial.find(key); it != w_.colliderBySerial.end()) {
        return it->second->dead ? nullptr : it->second->collider->gameObject();
    }
    auto it = w_.bodyBySerial.find(key);
    return it == w_.bodyBySerial.end() || it->second->dead ? nullptr : it->second->rb->gameObject();
}

Rigidbody* ContactReporter::BodyOfKey(uint64_t key) const {
    if (auto it = w_.colliderBySerial.find(key); it != w_.colliderBySerial.end()) {
        return it->second->owner ? it->second->owner->rb : nullptr;
    }
    auto it = w_.bodyBySerial.find(key);
    return it == w_.bodyBySerial.end() || it->second->dead ? nullptr : it->second->rb;
}

void ContactReporter::DeliverTrigger(const PairKey& k, bool enter) {
    auto it = w_.colliderBySerial.find(k.first);
    if (it == w_.colliderBySerial.end() || it->second->dead) return;
    Ref<Collider> trigger = it->second->collider;
    Ref<Collider> other = RepresentativeOf(k.second);
    GameObject* otherObject = ObjectOf(k.second);
    // If either side can no longer be found, the event is dropped, exits included.
    if (!trigger || !other || !otherObject) return;
    Ref<GameObject> triggerObject = trigger->gameObject();
    Ref<GameObject> otherRef = otherObject;
    ForEachComponent(triggerObject.get(), [&](Component* c) {
        if (Collider* o = other.get()) enter ? c->OnTriggerEnter(o) : c->OnTriggerExit(o);
    });
    ForEachComponent(otherRef.get(), [&](Component* c) {
        if (Collider* t = trigger.get()) enter ? c->OnTriggerEnter(t) : c->OnTriggerExit(t);
    });
}

void ContactReporter::DeliverCollision(const PendingContact& pc) {
    GameObject* a = ObjectOf(pc.key.first);
    GameObject* b = ObjectOf(pc.key.second);
    if (!a || !b || !pc.colA || !pc.colB) return;
    Rigidbody* ra = BodyOfKey(pc.key.first);
    Rigidbody* rb = BodyOfKey(pc.key.second);
    auto preVelocity = [this](Rigidbody* r) {
        auto it = r ? w_.bodyOf.find(r) : w_.bodyOf.end();
        // Velocity comes from the body's record; a side without a registered body counts as
        // standing still.
        return it == w_.bodyOf.end() ? Vector3::zero() : it->second->preVelocity;
    };
    Vector3 va = preVelocity(ra), vb = preVelocity(rb);
    Ref<Collider> colA = pc.colA->collider, colB = pc.colB->collider;
    Ref<GameObject> objA = a, objB = b;
    Ref<Rigidbody> bodyA = ra, bodyB = rb;
    // Each side hears about the other, with the normals turned to point at itself.
    Collision toA;
    toA.collider = colB.get();
    toA.rigidbody = bodyB.get();
    toA.gameObject = toA.rigidbody ? toA.rigidbody->gameObject()
                                   : (toA.collider ? toA.collider->gameObject() : nullptr);
    toA.transform = toA.gameObject ? toA.gameObject->transform() : nullptr;
    toA.contacts = pc.points;
    // Velocity of the other side as seen from this one: with A at 20 and a static B, A is told -20
    // and B is told 20.
    toA.relativeVelocity = vb - va;
    Collision toB;
    toB.collider = colA.get();
    toB.rigidbody = bodyA.get();
    toB.gameObject = toB.rigidbody ? toB.rigidbody->gameObject()
                                   : (toB.collider ? toB.collider->gameObject() : nullptr);
    toB.transform = toB.gameObject ? toB.gameObject->transform() : nullptr;
    toB.relativeVelocity = va - vb;
    for (ContactPoint p : pc.points) {
        // The points were collected from side A's view, so B gets the colliders exchanged and the
        // normal reversed.
        std::swap(p.thisCollider, p.otherCollider);
        p.normal = -p.normal;
        toB.contacts.push_back(p);
    }
    if (toA.collider) ForEachComponent(objA.get(), [&](Component* c) { c->OnCollisionEnter(toA); });
    // A's callbacks have just run and may have destroyed its collider, so the Ref is checked again
    // before B is told about it.
    if (toB.collider && colA)
        ForEachComponent(objB.get(), [&](Component* c) { c->OnCollisionEnter(toB); });
}

void ContactReporter::Report() {
    std::vector<PairKey> triggersNow, touchingNow;
    std::vector<PendingContact> fresh;
    CollectContacts(triggersNow, fresh, touchingNow);
    std::vector<PairKey> exits, enters;
    // If pairs 1 and 2 touched before and 2 and 3 do now, 1 exits, 3 enters and 2 causes no call.
    std::set_difference(triggerPairs_.begin(), triggerPairs_.end(), triggersNow.begin(),
                        triggersNow.end(), std::back_inserter(exits));
    std::set_difference(triggersNow.begin(), triggersNow.end(), triggerPairs_.begin(),
                        triggerPairs_.end(), std::back_inserter(enters));
    // The new state is stored before any callback runs, and after both differences have read the
    // old one.
    triggerPairs_ = std::move(triggersNow);
    contactPairs_ = std::move(touchingNow);
    // Callbacks may change the scene; records are looked up by serial for each event.
    for (const PairKey& k : exits) DeliverTrigger(k, false);
    for (const PairKey& k : enters) DeliverTrigger(k, true);
    for (const PendingContact& pc : fresh) DeliverCollision(pc);
}

void ContactReporter::Clear() {
    // A pair still touching at the next report counts as new and enters again.
    triggerPairs_.clear();
    contactPairs_.clear();
}

}  // namespace paddock
