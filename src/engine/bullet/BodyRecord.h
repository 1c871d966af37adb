#pragma once
// The world's record of one rigid body: its compound of solid colliders, the colliders with
// objects of their own that follow it, and its wheels.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bullet/ObjectInfo.h"
#include "platform/Object.h"
#include "platform/Vector3.h"

namespace paddock {

class Rigidbody;
class WheelCollider;

struct BodyRecord {
    Rigidbody* rb = nullptr;
    ObjectId id;
    uint64_t serial = 0;
    bool dead = false;
    bool dirty = true;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRecord*> solids;    // compound children in order
    std::vector<ColliderRecord*> attached;  // own objects that follow the body
    std::vector<WheelCollider*> wheels;
    uint32_t transformVersion = 0;
    float mass = 0;
    bool kinematic = false;
    bool gravity = true;
    Vector3 com;
    Vector3 preVelocity;
    ObjectInfo info;
};

}  // namespace paddock
