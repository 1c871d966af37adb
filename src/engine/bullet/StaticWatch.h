#pragma once
// A collider without a body as the scene follower compares it every step: what is compared,
// side by side with the others, since a track has hundreds and their records and objects lie
// all over memory.
#include <cstdint>

#include "engine/bullet/ColliderRecord.h"
#include "platform/Vector3.h"

namespace paddock {

struct StaticWatch {
    ColliderRecord* rec = nullptr;
    const Transform* transform = nullptr;
    const GameObject* gameObject = nullptr;
    const BoxCollider* box = nullptr;  // null: the record compares the whole shape
    uint32_t worldVersion = ~0u;       // of the transform when last compared
    int layer = 0;
    Vector3 center, size;  // the box's when placed
    bool isTrigger = false;
    bool descNaN = false;

    /// Watches `c` as it was just placed.
    void Watch(ColliderRecord& c) {
        rec = &c;
        transform = c.transform;
        gameObject = c.gameObject;
        box = c.box;
        worldVersion = c.worldVersion;
        layer = c.layer;
        center = c.desc.center;
        size = c.desc.size;
        isTrigger = c.desc.isTrigger;
        descNaN = c.descNaN;
    }
};

}  // namespace paddock
