/*
 * Compares the scene with the values recorded at the last pass and pushes only the differences
 * into Bullet. World-wide changes come first, because they mark records and set flags that the
 * restructuring, the wheel regrouping and the per-body loop then act on. Static colliders follow,
 * then bodies, each either rebuilt or adjusted in place. Every branch records what it applied, so
 * an unchanged scene falls through the comparisons.
 */
#include "engine/bullet/SceneFollower.h"

#include <cstring>

#include "engine/bullet/BulletConvert.h"
#include "engine/bullet/ColliderShapes.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace paddock {

void SceneFollower::Follow() {
    uint64_t h = w_.LayerHash();
    if (h != w_.layerHash) {
        // The layer matrix changed: every object is filed again.
        w_.layerHash = h;
        for (auto& c : w_.colliders) c->placed = false;
        for (auto& b : w_.bodies) b->dirty = true;
        w_.structureDirty = true;
    }
    Vector3 g = Physics::gravity();
    if (!(g == w_.gravity)) {
        w_.gravity = g;
        w_.dynamics.setGravity(ToBt(g));
        for (auto& b : w_.bodies) {
            if (b->body && b->gravity && !b->kinematic) b->body->setGravity(ToBt(g));
        }
    }
    if (w_.structureDirty) w_.Restructure();
    if (w_.wheelsDirty) w_.RegroupWheels();

    for (StaticWatch& w : w_.statics) {
        // A static collider: its layer, shape or place may have been changed by game code.
        const uint32_t worldVersion = w.transform->worldVersion();
        const bool worldSame = worldVersion == w.worldVersion;
        w.worldVersion = worldVersion;
        bool same = w.gameObject->layer == w.layer;
        if (same && w.box) {
            // As ColliderShapes::Same, from the values kept side by side.
            const BoxCollider* b = w.box;
            // Equal bits settle most comparisons cheaply. With a NaN recorded they would wrongly
            // count as equal, so descNaN forces the == instead; differing bits get it too, since 0
            // and -0 are the same size.
            auto eq = [&w](const Vector3& now, const Vector3& then) {
                return (!w.descNaN && std::memcmp(&now, &then, sizeof now) == 0) || now == then;
            };
            same = eq(b->center, w.center) && eq(b->size, w.size) && b->isTrigger == w.isTrigger &&
                   (worldSame || w.transform->lossyScale() == w.rec->desc.scale);
        } else if (same) {
            same = ColliderShapes::Same(*w.rec, worldSame);
        }
        // An unchanged shape under a new world version still has to go through the move check
        // below.
        if (same && worldSame) continue;
        ColliderRecord* c = w.rec;
        Transform* t = c->transform;
        if (!same) {
            w_.PlaceStatic(*c);
            w.Watch(*c);
            w.worldVersion = worldVersion;
        } else if (c->object && (t->version() != c->version || !(t->position() == c->worldPos) ||
                                 !(t->rotation() == c->worldRot))) {
            // Bullet's broadphase box and the ray grid's entry both derive from this transform, so
            // they are refreshed after it. A negative gridEntry means there is no grid entry to
            // move.
            c->object->setWorldTransform(ColliderShapes::World(*c));
            w_.dynamics.updateSingleAabb(c->object.get());
            if (c->gridEntry >= 0) {
                btVector3 lo, hi;
                ColliderShapes::Box(*c->object, lo, hi);
                w_.staticGrid.Move(c->gridEntry, lo, hi);
            }
            c->version = t->version();
            c->worldPos = t->position();
            c->worldRot = t->rotation();
        }
    }
    for (auto& bp : w_.bodies) {
        BodyRecord& b = *bp;
        Rigidbody* rb = b.rb;
        bool rebuild =
            rb->isKinematic != b.kinematic || rb->mass != b.mass || rb->sim().centerOfMassDirty;
        if (!rebuild) {
            for (ColliderRecord* c : b.solids) rebuild |= ColliderMoved(*c);
            for (ColliderRecord* c : b.attached) rebuild |= ColliderMoved(*c);
        }
        if (rebuild) {
            // Keep whatever the body was doing across the rebuild.
            if (b.body && !b.kinematic && !rb->sim().velocityDirty) {
                // The velocities are read while the old body still exists. With velocityDirty set,
                // the Rigidbody's own value is newer and must not be overwritten.
                rb->SetSimulatedState(FromBt(b.body->getLinearVelocity()),
                                      FromBt(b.body->getAngularVelocity()));
            }
            w_.BuildBody(b);
            rb->sim().velocityDirty = rb->sim().angularVelocityDirty = false;
            continue;
        }
        if (rb->useGravity != b.gravity) {
            b.gravity = rb->useGravity;
            // Runs after the world-wide update above, which went by the old flag: a body that lost
            // useGravity in the same pass got the new gravity there and is zeroed here.
            b.body->setGravity(b.gravity && !b.kinematic ? ToBt(w_.gravity) : btVector3(0, 0, 0));
        }
        Transform* t = rb->transform();
        Rigidbody::Sim& s = rb->sim();
        if (b.kinematic) {
            bool teleport = t->version() != b.transformVersion;
            btTransform x = w_.BodyWorld(b);
            if (s.hasMovePosition || s.hasMoveRotation) {
                Quaternion r = s.hasMoveRotation ? s.moveRotation : t->rotation();
                Vector3 p = s.hasMovePosition ? s.movePosition : t->position();
                x = btTransform(ToBt(r), ToBt(p));
                // Bullet places a body by its centre of mass, so the offset is turned into the
                // world and added: com (0, 0.5, 0) turned 90 degrees about z moves an origin of
                // (2, 0, 0) to (1.5, 0, 0).
                x.setOrigin(x.getOrigin() + x.getBasis() * ToBt(b.com));
                // Bullet derives a kinematic body's velocity from the gap between its
                // interpolation and world transforms. A requested move keeps the gap, so 1 unit in
                // a 0.02 s step reads as 50 units/s; a teleport closes it and gives none.
                if (teleport) b.body->setInterpolationWorldTransform(x);
            } else {
                b.body->setInterpolationWorldTransform(x);
            }
            b.body->setWorldTransform(x);
            w_.dynamics.updateSingleAabb(b.body.get());
        } else if (t->version() != b.transformVersion || s.hasMovePosition || s.hasMoveRotation) {
            // A move that sets only one of position and rotation takes the other from the
            // transform.
            Quaternion r = s.hasMoveRotation ? s.moveRotation : t->rotation();
            Vector3 p = s.hasMovePosition ? s.movePosition : t->position();
            btTransform x(ToBt(r), ToBt(p));
            x.setOrigin(x.getOrigin() + x.getBasis() * ToBt(b.com));
            b.body->setWorldTransform(x);
            b.body->setInterpolationWorldTransform(x);
            w_.dynamics.updateSingleAabb(b.body.get());
        }
        // A move request is used up by one pass; left set, it would pull the body back to the same
        // place at the next.
        s.hasMovePosition = s.hasMoveRotation = false;
        w_.FollowBody(b);
    }
}

bool SceneFollower::ColliderMoved(ColliderRecord& c) {
    if (c.gameObject->layer != c.layer) return true;
    // A collider on the body's own transform moves along with it, so a new version there is no
    // reason to rebuild; only one on another transform can shift relative to the body.
    if (c.transform != c.owner->rb->transform() && c.transform->version() != c.version) return true;
    return !ColliderShapes::Same(c);
}

}  // namespace paddock
