/*
 * Stores each object's pose relative to its parent and derives the world pose through the chain of
 * parents. World values are worked out on first request and kept until WorldChanged drops them for
 * the whole subtree, so code that writes a local value or the parent must call it afterwards. The
 * world setters convert into the parent's space and store local values. Re-parenting and
 * reordering also tell the scene, whose object order follows the tree.
 */
#include "platform/Transform.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace paddock {

const std::string& Transform::name() const {
    return gameObject_->name;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    ++version_;
    WorldChanged();
}
void Transform::SetLocalRotation(Quaternion q) {
    // Stored at unit length, so that products along the parent chain do not drift in length.
    localRotation_ = q.normalized();
    ++version_;
    WorldChanged();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    // Must follow every write of localScale_: the conversions below skip scaling on the strength
    // of this flag.
    unscaled_ = s == Vector3::one();
    ++version_;
    WorldChanged();
}

void Transform::WorldChanged() {
    // Every descendant, known or not: a child may have been asked while this one was not.
    Forget();
    for (Transform* c : children_) {
        if (c->children_.empty()) {
            c->Forget();  // most are leaves: no call for them
        } else {
            c->WorldChanged();
        }
    }
}

// Worked out exactly as before the caching (through the ancestors' local poses), so that a
// cached value and a fresh one are the same bits.
Vector3 Transform::WorkOutPosition() const {
    // The parent's TransformPoint climbs through local poses and never reads the parent's kept
    // position.
    worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
    positionKnown_ = true;
    return worldPosition_;
}
Quaternion Transform::WorkOutRotation() const {
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    rotationKnown_ = true;
    return worldRotation_;
}
Vector3 Transform::WorkOutEulerAngles() const {
    worldEuler_ = rotation().eulerAngles();
    eulerKnown_ = true;
    return worldEuler_;
}
Vector3 Transform::WorkOutScale() const {
    // Multiplied per axis without regard to rotation: parent (2, 1, 1) and local (3, 1, 1) give
    // (6, 1, 1).
    worldScale_ = parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
    scaleKnown_ = true;
    return worldScale_;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    // Both local values come from the parent alone, which neither changes: worked out as
    // SetPosition and SetRotation would, with one pass over the children instead of two.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    ++version_;
    WorldChanged();
}

// Scales, then rotates, then moves, and passes the result up to the parent. With position x 10,
// scale 2 and no rotation or parent, local x 1 becomes 12.
Vector3 Transform::TransformPoint(Vector3 local) const {
    // Unscaled, the scaling would multiply by exactly 1.
    Vector3 p =
        localPosition_ + localRotation_ * (unscaled_ ? local : Vector3::Scale(localScale_, local));
    return parent_ ? parent_->TransformPoint(p) : p;
}
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 q = Quaternion::Inverse(localRotation_) * (p - localPosition_);
    // Unscaled, as most are: 1 / 1 is exactly 1 and q * 1 is q.
    if (unscaled_) return q;
    // An axis scaled to 0 cannot be undone, so its coordinate comes back as 0 instead of infinity.
    auto safe = [](float s) { return s != 0 ? 1.0f / s : 0.0f; };
    return {q.x * safe(localScale_.x), q.y * safe(localScale_.y), q.z * safe(localScale_.z)};
}
void Transform::InverseTransformPoints(Vector3* points, size_t n) const {
    // The outermost ancestor has to be undone first; on return the points are already in the
    // parent's space.
    if (parent_) parent_->InverseTransformPoints(points, n);
    const Quaternion inverse = Quaternion::Inverse(localRotation_);
    if (unscaled_) {
        for (size_t i = 0; i < n; ++i) points[i] = inverse * (points[i] - localPosition_);
        return;
    }
    auto safe = [](float s) { return s != 0 ? 1.0f / s : 0.0f; };
    const Vector3 k{safe(localScale_.x), safe(localScale_.y), safe(localScale_.z)};
    for (size_t i = 0; i < n; ++i) {
        Vector3 q = inverse * (points[i] - localPosition_);
        points[i] = {q.x * k.x, q.y * k.y, q.z * k.z};
    }
}
Vector3 Transform::TransformVector(Vector3 local) const {
    Vector3 v = localRotation_ * (unscaled_ ? local : Vector3::Scale(localScale_, local));
    return parent_ ? parent_->TransformVector(v) : v;
}
Vector3 Transform::InverseTransformVector(Vector3 world) const {
    Vector3 v = parent_ ? parent_->InverseTransformVector(world) : world;
    Vector3 q = Quaternion::Inverse(localRotation_) * v;
    if (unscaled_) return q;
    auto safe = [](float s) { return s != 0 ? 1.0f / s : 0.0f; };
    return {q.x * safe(localScale_.x), q.y * safe(localScale_.y), q.z * safe(localScale_.z)};
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // A target at (almost) the same place gives no direction, so the rotation is left alone. The
    // limit is on the squared length, about 1e-6 units of distance.
    if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, worldUp));
}
void Transform::Rotate(Vector3 eulerDeg, bool world) {
    Quaternion r = Quaternion::Euler(eulerDeg);
    if (world) {
        // Multiplying on the left turns about world axes; on the right, as below, about the
        // object's own.
        SetRotation(r * rotation());
    } else {
        SetLocalRotation(localRotation_ * r);
    }
}
void Transform::RotateAround(Vector3 point, Vector3 axis, float deg) {
    Quaternion r = Quaternion::AngleAxis(deg, axis);
    // Swings the offset from the point, then turns the object by the same amount. Moving first is
    // harmless, since a position change does not alter rotation().
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}
void Transform::Translate(Vector3 delta, bool world) {
    SetPosition(position() + (world ? delta : rotation() * delta));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // Read while the old parent is still in place; afterwards these would give the pose under the
    // new one.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    Scene* scene = gameObject_->scene();
    if (parent_) {
        auto& c = parent_->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    } else if (scene) {
        scene->RemoveRoot(gameObject_);
    }
    parent_ = parent;
    // The reads above have just filled the kept values using the old parent. They must be dropped
    // here, as no setter runs when worldPositionStays is false.
    WorldChanged();
    if (parent_) {
        parent_->children_.push_back(this);
    } else if (scene) {
        scene->AddRoot(gameObject_);
    }
    if (scene) scene->HierarchyChanged();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // World scale 6 under a parent of scale 2 gives local 3. Under a parent scale of 0 the
        // world value is taken unchanged.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    // Whether the object is active also depends on its ancestors, which have just changed.
    gameObject_->RefreshActiveInHierarchy();
}

// Matches one name per level and backtracks: for "a/b", if the first child "a" has no "b", a later
// sibling also named "a" is tried.
Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->name() == head) {
            if (slash == std::string::npos) return c;
            if (Transform* r = c->Find(path.substr(slash + 1))) return r;
        }
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = parent_ ? &parent_->children_ : nullptr;
    if (!list) {
        Scene* s = gameObject_->scene();
        if (!s) return 0;
        const auto& roots = s->roots();
        auto it = std::find(roots.begin(), roots.end(), gameObject_);
        // Without a parent the index is the place among the scene's roots; an object not listed
        // there reads as 0.
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(list->begin(), list->end(), this);
    return static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    // Only children can be reordered here; for a root the call does nothing.
    if (!parent_) return;
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    // The object is already out of the list, so the index counts the others: with four children, 9
    // becomes 3, the last place.
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
    if (Scene* s = gameObject_->scene()) s->HierarchyChanged();
}

// The walk starts at this transform, so it counts as its own child; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

}  // namespace paddock
