#pragma once
// The world's record of one collider: its Bullet shape and object, where it was last placed,
// and the body it moves with.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>

#include "engine/bullet/BulletShape.h"
#include "engine/bullet/ObjectInfo.h"
#include "platform/Object.h"
#include "platform/Quaternion.h"
#include "platform/Vector3.h"
#include "platform/physics/ColliderShape.h"

namespace paddock {

class BoxCollider;
class Collider;
class GameObject;
class Transform;

struct ColliderRecord {
    Collider* collider = nullptr;
    // The collider's object and transform, which stay its own for its life: read every step.
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    ObjectId id;
    uint64_t serial = 0;
    bool dead = false;
    bool placed = false;  // owner decided at least once
    ColliderShape desc;
    BulletShape shape;
    bool shapeOk = false;
    BodyRecord* owner = nullptr;
    // Static colliders, triggers and the concave colliders of a body have an object of their
    // own; solid convex colliders of a body are children of its compound.
    std::unique_ptr<btCollisionObject> object;
    int gridEntry = -1;                              // in the ray-cast grid of static objects
    btTransform local = btTransform::getIdentity();  // relative to the owner's centre of mass
    int layer = 0;
    // The collider when it is exactly a box: its edits are noticed from its own fields, without
    // building its whole shape description every step (a track has hundreds of them).
    const BoxCollider* box = nullptr;
    bool descNaN = false;         // desc's centre or size holds a NaN, which no value equals
    uint32_t version = 0;         // of the collider's transform when last placed
    uint32_t worldVersion = ~0u;  // of the collider's transform when last compared
    Vector3 worldPos;
    Quaternion worldRot;
    ObjectInfo info;
    // A body's solid child in the world as rays last needed it, kept by the ray queries for
    // one pose count (see RayQueryCache).
    struct RayPlacement {
        btTransform world = btTransform::getIdentity();
        uint64_t pose = ~0ull;
        // The child's shape when it is a box, and its half extents (as they were at that pose).
        const btCollisionShape* box = nullptr;
        btVector3 half{0, 0, 0};
    };
    RayPlacement ray;

    bool isTrigger() const { return desc.isTrigger; }
    bool ownObject() const { return !owner || desc.isTrigger || shape.concave; }
};

}  // namespace paddock
