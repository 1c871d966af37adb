/*
 * Turns a collider's current description into a Bullet shape and decides when that shape is out of
 * date. Refresh() copies the description and layer into the record and calls Build() only on a
 * change; Same() compares the live collider with that copy, and World() places the result.
 */
#include "engine/bullet/ColliderShapes.h"

#include <cstring>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/bullet/BulletConvert.h"
#include "engine/bullet/BulletShapeFactory.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"

namespace paddock {

bool ColliderShapes::Build(ColliderRecord& c) {
    c.shape = BulletShape{};
    std::string err;
    // A mesh collider's shape reads its mesh in place and keeps it alive.
    std::shared_ptr<const Mesh> mesh;
    if (const auto* mc = dynamic_cast<const MeshCollider*>(c.collider)) mesh = mc->sharedMesh;
    c.shapeOk = BulletShapeFactory::Build(c.desc, c.shape, err, std::move(mesh));
    if (!c.shapeOk) {
        Debug::LogWarning("Physics: collider on '" + c.collider->gameObject()->path() +
                          "' ignored: " + err);
        return false;
    }
    // The shape carries its layer as the user index; Refresh() sets it again, because a layer
    // change alone does not rebuild the shape.
    c.shape.shape->setUserIndex(c.layer);
    return true;
}

void ColliderShapes::Refresh(ColliderRecord& c) {
    ColliderShape d = c.collider->shape();
    int layer = c.collider->gameObject()->layer;
    // A missing shape counts as a change, so it is tried again even with an equal description.
    bool changed = !(d == c.desc) || !c.shape.shape;
    c.desc = d;
    c.layer = layer;
    // The exact type is required: a class derived from BoxCollider could describe itself
    // differently.
    c.box = typeid(*c.collider) == typeid(BoxCollider) ? static_cast<const BoxCollider*>(c.collider)
                                                       : nullptr;
    auto nan = [](Vector3 v) { return v.x != v.x || v.y != v.y || v.z != v.z; };
    c.descNaN = nan(d.center) || nan(d.size);
    if (changed) Build(c);
    if (c.shape.shape) c.shape.shape->setUserIndex(layer);
    c.version = c.collider->transform()->version();
}

bool ColliderShapes::Same(const ColliderRecord& c, bool worldSame) {
    if (const BoxCollider* b = c.box) {
        // The same bits are equal values unless one is a NaN; other bits may still be
        // equal values (0 and -0).
        auto same = [&c](const Vector3& now, const Vector3& then) {
            // With a NaN the byte test is skipped and == fails, so the box counts as changed.
            return (!c.descNaN && std::memcmp(&now, &then, sizeof now) == 0) || now == then;
        };
        return same(b->center, c.desc.center) && same(b->size, c.desc.size) &&
               b->isTrigger == c.desc.isTrigger &&
               (worldSame || c.transform->lossyScale() == c.desc.scale);
    }
    return c.collider->shape() == c.desc;
}

btTransform ColliderShapes::World(const ColliderRecord& c) {
    Transform* t = c.collider->transform();
    Quaternion r = t->rotation();
    Vector3 p = t->TransformPoint(c.desc.center);
    btTransform x(ToBt(r), ToBt(p));
    // The offset is in the shape's own axes, so it is rotated before it is added.
    x.setOrigin(x.getOrigin() + x.getBasis() * c.shape.offset);
    return x;
}

}  // namespace paddock
