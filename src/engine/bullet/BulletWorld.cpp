/*
 * Keeps Bullet's objects in line with the registered colliders, bodies and wheels. Registration
 * only makes or marks records and raises a dirty flag; Restructure() then drops the dead, matches
 * each collider to its body, places static ones, rebuilds dirty bodies and remakes the watch list.
 * RegroupWheels() has its own flag and must follow a Restructure(), which can free body records.
 * Bullet's objects hold plain pointers to shapes and infos inside the records, so an object has to
 * leave the world before its record or shape goes. Serials, drawn from one counter, let contact
 * code find records again later.
 */
#include "engine/bullet/BulletWorld.h"

#include <algorithm>
#include <string>

#include "engine/bullet/BulletConvert.h"
#include "engine/bullet/ColliderShapes.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/LayerMask.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace paddock {

// Bullet's default pools hold 4096 contact manifolds and algorithms up front (3.6 MB); a race
// touches a few hundred at most, and a full pool falls back to the heap.
btDefaultCollisionConstructionInfo BulletWorld::PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

BulletWorld::BulletWorld() {
    // The dispatcher looks an algorithm up by the two shape types in pair order, so terrain
    // against compound is registered both ways round.
    dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, TERRAIN_SHAPE_PROXYTYPE,
                                           &terrainCompound);
    dispatcher.registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE,
                                           &terrainCompoundSwapped);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    gravity = Physics::gravity();
    dynamics.setGravity(ToBt(gravity));
    dynamics.setForceUpdateAllAabbs(false);  // only the awake objects' boxes follow each step
    layerHash = LayerHash();
}

BulletWorld::~BulletWorld() {
    // The records are declared after the dynamics world and so would be destroyed first, with
    // their objects still registered in it; clearing here takes the objects out while everything
    // still exists.
    Clear();
}

uint64_t BulletWorld::LayerHash() {
    uint64_t h = 1469598103934665603ull;
    // Each layer's mask is folded in whole rather than byte by byte, and in layer order.
    for (int i = 0; i < 32; ++i) h = (h ^ LayerMask::CollisionMask(i)) * 1099511628211ull;
    return h;
}

void BulletWorld::Clear() {
    ++poseCount;
    // Bodies go first and take their attached objects with them; the pass over the colliders then
    // finds those already gone and removes just the static ones. nextSerial is not reset, so a key
    // kept from before cannot match a record made afterwards.
    for (auto& b : bodies) RemoveBodyFromWorld(*b);
    for (auto& c : colliders) RemoveOwnObject(*c);
    staticGrid.Clear();
    bodies.clear();
    colliders.clear();
    statics.clear();
    wheels.clear();
    colliderOf.clear();
    bodyOf.clear();
    colliderBySerial.clear();
    bodyBySerial.clear();
}

void BulletWorld::AddCollider(Collider* c) {
    // Null and a second registration of the same collider are ignored.
    if (!c || colliderOf.count(c)) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = c;
    rec->gameObject = c->gameObject();
    rec->transform = c->transform();
    rec->id = c->objectId();
    rec->serial = nextSerial++;
    // Bullet's user pointer leads to this info, and the info leads back to the record. Records
    // live on the heap, so these pointers hold when the vector grows.
    rec->info.collider = rec.get();
    colliderOf[c] = rec.get();
    colliderBySerial[rec->serial] = rec.get();
    colliders.push_back(std::move(rec));
    structureDirty = true;
}
void BulletWorld::RemoveCollider(Collider* c) {
    auto it = colliderOf.find(c);
    if (it == colliderOf.end()) return;
    // The record has to outlive this call, as its object may still be in the world; Restructure()
    // frees it. Erasing the map entry now means that adding the same collider again makes a new
    // record with a new serial.
    it->second->dead = true;
    it->second->collider = nullptr;
    colliderOf.erase(it);
    structureDirty = true;
}
void BulletWorld::AddBody(Rigidbody* rb) {
    if (!rb || bodyOf.count(rb)) return;
    auto rec = std::make_unique<BodyRecord>();
    rec->rb = rb;
    rec->id = rb->objectId();
    rec->serial = nextSerial++;
    rec->info.body = rec.get();
    bodyOf[rb] = rec.get();
    bodyBySerial[rec->serial] = rec.get();
    bodies.push_back(std::move(rec));
    structureDirty = true;
}
void BulletWorld::RemoveBody(Rigidbody* rb) {
    auto it = bodyOf.find(rb);
    if (it == bodyOf.end()) return;
    // As with colliders, the Bullet body stays in the world until the next Restructure().
    it->second->dead = true;
    it->second->rb = nullptr;
    bodyOf.erase(it);
    structureDirty = true;
}
void BulletWorld::AddWheel(WheelCollider* w) {
    // Only live entries count as duplicates, so a wheel removed and added again before the
    // regrouping gets a fresh entry. The wheel must not be null, since its id is read at once.
    for (auto& r : wheels) {
        if (!r.dead && r.wheel == w) return;
    }
    wheels.push_back({w, w->objectId(), false});
    wheelsDirty = true;
}
void BulletWorld::RemoveWheel(WheelCollider* w) {
    for (auto& r : wheels) {
        if (!r.dead && r.wheel == w) {
            // The entry is only marked here. The body's own wheel list keeps the pointer until
            // RegroupWheels() runs.
            r.dead = true;
            r.wheel = nullptr;
        }
    }
    wheelsDirty = true;
}

// ---- world membership ----

void BulletWorld::RemoveOwnObject(ColliderRecord& c) {
    // Can be called repeatedly: the reset entry number and the null object make a second call do
    // nothing.
    if (c.gridEntry >= 0) {
        staticGrid.Remove(c.gridEntry);
        c.gridEntry = -1;
    }
    if (c.object) {
        dynamics.removeCollisionObject(c.object.get());
        c.object.reset();
    }
}
void BulletWorld::RemoveBodyFromWorld(BodyRecord& b) {
    // Attached objects take their place from the body, so they leave with it. The compound and the
    // record's lists stay; BuildBody() replaces them.
    for (ColliderRecord* c : b.attached) RemoveOwnObject(*c);
    if (b.body) {
        dynamics.removeRigidBody(b.body.get());
        b.body.reset();
    }
}

void BulletWorld::FilterOf(const std::vector<ColliderRecord*>& cs, int& group, int& mask) {
    // A Bullet body has one group and one mask, so the layers of its colliders are merged. The
    // result is coarser than per collider: a layer that one child collides with is set for the
    // whole body.
    uint32_t g = 0, m = 0;
    for (const ColliderRecord* c : cs) {
        g |= LayerBit(c->layer);
        m |= LayerMask::CollisionMask(c->layer);
    }
    group = static_cast<int>(g);
    mask = static_cast<int>(m);
}

void BulletWorld::PlaceStatic(ColliderRecord& c) {
    // The old object points at the shape that Refresh() may replace, so it goes first. If no shape
    // can be made, the collider stays registered with neither object nor grid entry.
    RemoveOwnObject(c);
    ColliderShapes::Refresh(c);
    if (!c.shapeOk) return;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c.shape.shape.get());
    obj->setWorldTransform(ColliderShapes::World(c));
    obj->setFriction(0.5f);
    obj->setRestitution(0);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    // Asleep, a static object keeps its box between steps instead of having it worked out
    // again every step (hundreds of barrier boxes); a move of it updates the box itself.
    obj->setActivationState(ISLAND_SLEEPING);
    // A null body is what tells a static collider from a body's attached one when contacts are
    // read.
    c.info.body = nullptr;
    c.info.trigger = c.isTrigger();
    obj->setUserPointer(&c.info);
    c.object = std::move(obj);
    // Transform, flags and shape are set before this, because the broadphase box is worked out
    // from them as the object is added.
    dynamics.addCollisionObject(c.object.get(), static_cast<int>(LayerBit(c.layer)),
                                static_cast<int>(LayerMask::CollisionMask(c.layer)));
    btVector3 lo, hi;
    ColliderShapes::Box(*c.object, lo, hi);
    c.gridEntry = staticGrid.Add(&c, lo, hi);
    c.worldPos = c.collider->transform()->position();
    c.worldRot = c.collider->transform()->rotation();
}

btTransform BulletWorld::BodyWorld(const BodyRecord& b) const {
    Transform* t = b.rb->transform();
    Quaternion r = t->rotation();
    btTransform x(ToBt(r), ToBt(t->position()));
    // Bullet puts a body's origin at its centre of mass, so the local offset is turned into the
    // world and added. An upright body at height 1 with a centre of mass at -0.5 gets its Bullet
    // origin at height 0.5.
    x.setOrigin(x.getOrigin() + x.getBasis() * ToBt(b.com));
    return x;
}

void BulletWorld::BuildBody(BodyRecord& b) {
    Rigidbody* rb = b.rb;
    // The old body must be out before the refresh below, which may free shapes its compound still
    // points at.
    RemoveBodyFromWorld(b);
    b.solids.clear();
    b.attached.clear();
    for (auto& c : colliders) {
        if (c->dead || c->owner != &b) continue;
        ColliderShapes::Refresh(*c);
        if (!c->shapeOk) continue;
        // Triggers and concave shapes become separate objects that follow the body; the rest
        // become children of the compound.
        if (c->ownObject()) {
            if (c->shape.concave && !c->isTrigger() && !rb->isKinematic) {
                Debug::LogWarning("Physics: mesh collider on '" +
                                  c->collider->gameObject()->path() +
                                  "' cannot move with a dynamic body; use a convex mesh");
            }
            b.attached.push_back(c.get());
        } else {
            b.solids.push_back(c.get());
        }
    }
    Transform* bt = rb->transform();
    Quaternion inv = Quaternion::Inverse(bt->rotation());
    Vector3 origin = bt->position();
    // Centre of mass: the set one, or the volume-weighted centre of the solid shapes.
    Vector3 sum;
    float volume = 0;
    std::vector<Vector3> pos;
    std::vector<Quaternion> rot;
    auto relative = [&](ColliderRecord* c) {
        Transform* t = c->collider->transform();
        // World difference turned back by the body's rotation only: any scale is already in the
        // world point, so the result is in unscaled body axes, as Bullet needs.
        Vector3 p = inv * (t->TransformPoint(c->desc.center) - origin);
        Quaternion q = inv * t->rotation();
        p += q * FromBt(c->shape.offset);
        pos.push_back(p);
        rot.push_back(q);
    };
    for (ColliderRecord* c : b.solids) {
        relative(c);
        sum += pos.back() * c->shape.volume;
        volume += c->shape.volume;
    }
    // Volumes 2 at x = 0 and 1 at x = 3 give a sum of 3 over 3, so the centre is x = 1. With no
    // volume at all the body's own origin serves.
    Vector3 autoCom = volume > 0 ? sum / volume : Vector3::zero();
    b.com = rb->sim().centerOfMassSet ? rb->centerOfMass() : autoCom;
    rb->sim().centerOfMassDirty = false;

    // False means no bounding tree over the children; the size only reserves room. The compound
    // does not own the child shapes, the collider records do.
    b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
    for (size_t i = 0; i < b.solids.size(); ++i) {
        // Children are placed relative to the centre of mass: with it at x = 1, colliders at x = 0
        // and 3 lie at -1 and 2. The child number equals the index in `solids`, which
        // ContactReporter::ChildOf() relies on.
        btTransform local(ToBt(rot[i]), ToBt(pos[i] - b.com));
        b.solids[i]->local = local;
        b.compound->addChildShape(local, b.solids[i]->shape.shape.get());
    }
    int group = 0, mask = 0;
    FilterOf(b.solids, group, mask);
    if (b.solids.empty()) {
        // A body with no solid shape still moves; it touches nothing.
        b.placeholder = std::make_unique<btSphereShape>(0.05f);
        b.compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
        group = mask = 0;
    }
    b.kinematic = rb->isKinematic;
    b.mass = rb->mass;
    b.gravity = rb->useGravity;
    // Bullet takes mass 0 as immovable, so the lower bound keeps a dynamic body with zero mass
    // dynamic.
    float mass = b.kinematic ? 0.0f : std::max(rb->mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    // Bullet derives a compound's inertia from the box around it, not from the sum of its
    // children.
    if (!b.kinematic) b.compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, b.compound.get(), inertia);
    ci.m_friction = 0.5f;
    ci.m_restitution = 0;
    ci.m_linearDamping = 0;
    ci.m_angularDamping = 0;
    ci.m_startWorldTransform = BodyWorld(b);
    b.body = std::make_unique<btRigidBody>(ci);
    b.body->setUserPointer(&b.info);
    b.body->setActivationState(DISABLE_DEACTIVATION);
    // Without this flag, adding the body or changing the world's gravity would overwrite the
    // body's own gravity, which is set after it is added.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (b.kinematic) {
        b.body->setCollisionFlags(b.body->getCollisionFlags() |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        // Velocities come from the component, so a rebuild in motion does not stop the body.
        b.body->setLinearVelocity(ToBt(rb->velocity()));
        b.body->setAngularVelocity(ToBt(rb->angularVelocity()));
        // Fast cars against thin barriers: sweep a sphere that fits inside the body.
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 e = (hi - lo) * 0.5f;
        // A box of 2 x 1 x 4 has half sizes 1, 0.5 and 2, so r is 0.5: the sweep starts when a
        // step moves the body more than 0.5 m, with a sphere of radius 0.4.
        float r = std::max(std::min({e.x(), e.y(), e.z()}), 0.05f);
        b.body->setCcdMotionThreshold(r);
        b.body->setCcdSweptSphereRadius(r * 0.8f);
    }
    dynamics.addRigidBody(b.body.get(), group, mask);
    b.body->setGravity(b.gravity && !b.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
    Vector3 diag = FromBt(b.body->getInvInertiaDiagLocal());
    // Bullet keeps inverse inertia. Zero, as on a kinematic body, is passed on as 0 instead of
    // being divided by.
    auto invert = [](float v) { return v > 0 ? 1.0f / v : 0.0f; };
    rb->SetComputedMassProperties(autoCom, {invert(diag.x), invert(diag.y), invert(diag.z)});

    for (ColliderRecord* c : b.attached) {
        Transform* t = c->collider->transform();
        // The same placement as for the solid children, with the centre of mass taken off here, so
        // that body transform times `local` gives the object's world place.
        Vector3 p = inv * (t->TransformPoint(c->desc.center) - origin) - b.com;
        Quaternion q = inv * t->rotation();
        c->local = btTransform(ToBt(q), ToBt(p + q * FromBt(c->shape.offset)));
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(c->shape.shape.get());
        obj->setWorldTransform(b.body->getWorldTransform() * c->local);
        int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        obj->setCollisionFlags(flags);
        obj->setActivationState(DISABLE_DEACTIVATION);
        // Both collider and body are set here; the compound's own info has just the body.
        c->info.body = &b;
        c->info.trigger = c->isTrigger();
        obj->setUserPointer(&c->info);
        c->object = std::move(obj);
        dynamics.addCollisionObject(c->object.get(), static_cast<int>(LayerBit(c->layer)),
                                    static_cast<int>(LayerMask::CollisionMask(c->layer)));
    }
    b.transformVersion = bt->version();
    b.dirty = false;
}

void BulletWorld::Restructure() {
    ++poseCount;
    // What the watch compared last stays with the records (dead ones go further down).
    for (const StaticWatch& w : statics) w.rec->worldVersion = w.worldVersion;
    structureDirty = false;
    wheelsDirty = true;
    // Dead colliders leave first; their bodies come out of the world and rebuild without
    // them before the records (and the shapes the compounds point at) go.
    for (auto& c : colliders) {
        if (!c->dead) continue;
        if (BodyRecord* owner = c->owner) {
            RemoveBodyFromWorld(*owner);
            owner->dirty = true;
            auto drop = [&c](std::vector<ColliderRecord*>& v) {
                v.erase(std::remove(v.begin(), v.end(), c.get()), v.end());
            };
            // The rebuild begins by walking `attached`, and by then this record has been freed, so
            // it must leave the lists now.
            drop(owner->solids);
            drop(owner->attached);
            c->owner = nullptr;
        }
        RemoveOwnObject(*c);
    }
    for (auto& b : bodies) {
        if (!b->dead) continue;
        RemoveBodyFromWorld(*b);
        for (auto& c : colliders) {
            if (c->owner == b.get()) {
                c->owner = nullptr;
                // Without this, a collider that now has no body would compare null with null
                // below, count as unchanged and never be placed as a static one.
                c->placed = false;
            }
        }
    }
    auto deadCollider = [this](const std::unique_ptr<ColliderRecord>& c) {
        if (!c->dead) return false;
        // The serial entry goes together with the record, so a later lookup finds nothing rather
        // than a freed record.
        colliderBySerial.erase(c->serial);
        return true;
    };
    colliders.erase(std::remove_if(colliders.begin(), colliders.end(), deadCollider),
                    colliders.end());
    auto deadBody = [this](const std::unique_ptr<BodyRecord>& b) {
        if (!b->dead) return false;
        bodyBySerial.erase(b->serial);
        return true;
    };
    bodies.erase(std::remove_if(bodies.begin(), bodies.end(), deadBody), bodies.end());

    // Every collider finds its body again (a body added or gone changes the answer).
    for (auto& c : colliders) {
        Rigidbody* rb = c->collider->attachedRigidbody();
        auto it = rb ? bodyOf.find(rb) : bodyOf.end();
        BodyRecord* owner = it == bodyOf.end() ? nullptr : it->second;
        // Already placed and still under the same body, or still under none: nothing to do.
        // Otherwise both the old and the new body are marked for rebuilding.
        if (c->placed && owner == c->owner) continue;
        if (c->owner) c->owner->dirty = true;
        RemoveOwnObject(*c);
        c->owner = owner;
        c->placed = true;
        if (owner) {
            owner->dirty = true;
        } else {
            // Static colliders are placed at once, while those with a body wait for BuildBody()
            // below, which sees all the changes together.
            PlaceStatic(*c);
        }
    }
    for (auto& b : bodies) {
        if (b->dirty) BuildBody(*b);
    }
    statics.clear();
    size_t count = 0;
    // Counted first so that the list is allocated once. Colliders whose shape could not be built
    // are included.
    for (auto& c : colliders) count += c->owner ? 0 : 1;
    statics.reserve(count);
    for (auto& c : colliders) {
        if (c->owner) continue;
        statics.emplace_back();
        statics.back().Watch(*c);
    }
}

void BulletWorld::RegroupWheels() {
    wheelsDirty = false;
    // Dead entries hold a null wheel, which the loop below would dereference, so they are erased
    // first. A wheel whose body is not registered stays here but is filed nowhere.
    wheels.erase(
        std::remove_if(wheels.begin(), wheels.end(), [](const WheelRecord& w) { return w.dead; }),
        wheels.end());
    for (auto& b : bodies) b->wheels.clear();
    for (auto& w : wheels) {
        Rigidbody* rb = w.wheel->attachedRigidbody();
        auto it = rb ? bodyOf.find(rb) : bodyOf.end();
        if (it != bodyOf.end()) it->second->wheels.push_back(w.wheel);
    }
}

void BulletWorld::FollowBody(BodyRecord& b) {
    for (ColliderRecord* c : b.attached) {
        if (!c->object) continue;
        c->object->setWorldTransform(b.body->getWorldTransform() * c->local);
        // Brings the broadphase box along with the new transform at once instead of leaving it at
        // the old place until the next step.
        dynamics.updateSingleAabb(c->object.get());
    }
}

int BulletWorld::liveBodies() const {
    // Dead records stay in the vector until Restructure(), so its size alone could be too high.
    int n = 0;
    for (auto& b : bodies) n += b->dead ? 0 : 1;
    return n;
}

int BulletWorld::liveColliders() const {
    int n = 0;
    for (auto& c : colliders) n += c->dead ? 0 : 1;
    return n;
}

}  // namespace paddock
