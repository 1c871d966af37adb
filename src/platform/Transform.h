#pragma once
// Position, rotation and scale of a game object, relative to its parent; children are ordered.
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Quaternion.h"
#include "platform/Vector3.h"

namespace paddock {

class Transform : public Object {
  public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}

    GameObject* gameObject() const { return gameObject_; }
    const std::string& name() const;

    // Local pose.
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }

    // World pose; kept once worked out (see WorldChanged), so the common case stays inline.
    Vector3 position() const { return positionKnown_ ? worldPosition_ : WorkOutPosition(); }
    Quaternion rotation() const { return rotationKnown_ ? worldRotation_ : WorkOutRotation(); }
    Vector3 eulerAngles() const { return eulerKnown_ ? worldEuler_ : WorkOutEulerAngles(); }
    Vector3 lossyScale() const { return scaleKnown_ ? worldScale_ : WorkOutScale(); }
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f, Vector3::up())); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    /// InverseTransformPoint of `n` points in place, the same bits as one at a time, with each
    /// transform of the chain read once for all of them.
    void InverseTransformPoints(Vector3* points, size_t n) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const {
        return Quaternion::Inverse(rotation()) * world;
    }
    /// Rotation and scale, no translation.
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;

    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::up()) {
        LookAt(target->position(), worldUp);
    }
    /// Euler rotation in degrees about the local axes (or world axes when `world`).
    void Rotate(Vector3 eulerDeg, bool world = false);
    void RotateAround(Vector3 point, Vector3 axis, float deg);
    void Translate(Vector3 delta, bool world = false);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root();
    /// Keeps the world pose unless `worldPositionStays` is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(i); }
    const std::vector<Transform*>& children() const { return children_; }
    /// A child by name, or a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform* ancestor) const;

    /// Bumps on every change of this transform's own local pose (physics uses it to see teleports).
    uint32_t version() const { return version_; }
    /// Bumps whenever the world pose may have changed: a change of this transform's local pose
    /// or parent, or of any ancestor's.
    uint32_t worldVersion() const { return worldVersion_; }

  private:
    // The world pose is asked for far more often than it changes (every ray, every collider
    // check); it is kept until this transform or an ancestor moves or is re-parented.
    void WorldChanged();
    void Forget() {
        positionKnown_ = rotationKnown_ = scaleKnown_ = eulerKnown_ = false;
        ++worldVersion_;
    }
    Vector3 WorkOutPosition() const;
    Quaternion WorkOutRotation() const;
    Vector3 WorkOutEulerAngles() const;
    Vector3 WorkOutScale() const;
    friend class GameObject;
    friend class Scene;

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    uint32_t version_ = 0;
    uint32_t worldVersion_ = 0;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_;
    mutable Vector3 worldEuler_;  // of worldRotation_, read several times a frame per car
    // The flags share one byte, so that the unscaled mark costs no room.
    mutable bool positionKnown_ : 1 = false;
    mutable bool rotationKnown_ : 1 = false;
    mutable bool scaleKnown_ : 1 = false;
    mutable bool eulerKnown_ : 1 = false;
    bool unscaled_ : 1 = true;  // localScale_ is exactly one, as most are
};

}  // namespace paddock
