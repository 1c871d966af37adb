#pragma once
// What every Bullet object of ours points back to (its user pointer).

namespace paddock {

struct BodyRecord;
struct ColliderRecord;

struct ObjectInfo {
    BodyRecord* body = nullptr;          // the body this object moves with
    ColliderRecord* collider = nullptr;  // null for a body's compound
    bool trigger = false;
};

}  // namespace paddock
