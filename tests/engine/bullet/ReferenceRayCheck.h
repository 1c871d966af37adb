#pragma once
// Every ray the game or a test casts, answered by the physics system's fast path (the answer the
// caller gets, so the run goes on exactly as it would) and then by its plain reference path in
// the same world, the two compared bit for bit: hit or miss, collider, body, transform, point,
// normal, distance and triangle. Installed as the physics service while it lives; everything
// else goes straight to the system.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/bullet/BulletPhysicsSystem.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/IPhysicsWorld.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace paddock::test {

class ReferenceRayCheck : public IPhysicsWorld {
  public:
    explicit ReferenceRayCheck(BulletPhysicsSystem& system)
        : system_(system), before_(Physics::world()) {
        Physics::SetWorld(this);
    }
    ~ReferenceRayCheck() override {
        if (Physics::world() == this) Physics::SetWorld(before_);
    }
    ReferenceRayCheck(const ReferenceRayCheck&) = delete;
    ReferenceRayCheck& operator=(const ReferenceRayCheck&) = delete;

    void Add(Rigidbody* body) override { system_.Add(body); }
    void Remove(Rigidbody* body) override { system_.Remove(body); }
    void Add(Collider* collider) override { system_.Add(collider); }
    void Remove(Collider* collider) override { system_.Remove(collider); }
    void Add(WheelCollider* wheel) override { system_.Add(wheel); }
    void Remove(WheelCollider* wheel) override { system_.Remove(wheel); }

    bool Raycast(const RaycastQuery& q, RaycastHit& hit) override {
        const bool fast = system_.Raycast(q, hit);
        RaycastHit plain;
        const bool reference = system_.RaycastReference(q, plain);
        ++rays_;
        hits_ += fast ? 1 : 0;
        if (!Same(fast, hit, reference, plain) && mismatches_.size() < kKept) {
            mismatches_.push_back(Describe(q, fast, hit, reference, plain));
        }
        mismatchCount_ += Same(fast, hit, reference, plain) ? 0 : 1;
        return fast;
    }

    uint64_t rays() const { return rays_; }
    uint64_t hits() const { return hits_; }
    uint64_t mismatchCount() const { return mismatchCount_; }
    /// The first few rays on which the two paths differed, each described in full.
    std::string Mismatches() const {
        std::string all;
        for (const std::string& m : mismatches_) all += m + "\n";
        return all;
    }

  private:
    static constexpr size_t kKept = 10;

    template <class T>
    static bool Bits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    static bool Same(bool fast, const RaycastHit& a, bool reference, const RaycastHit& b) {
        if (fast != reference) return false;
        if (!fast) return true;
        return a.collider.get() == b.collider.get() && a.rigidbody.get() == b.rigidbody.get() &&
               a.transform.get() == b.transform.get() && Bits(a.point, b.point) &&
               Bits(a.normal, b.normal) && Bits(a.distance, b.distance) &&
               a.triangleIndex == b.triangleIndex;
    }
    static std::string Describe(const RaycastQuery& q, bool fast, const RaycastHit& a,
                                bool reference, const RaycastHit& b) {
        std::ostringstream out;
        out.precision(9);
        auto v = [&out](const Vector3& p) {
            out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
        };
        auto side = [&](const char* name, bool hit, const RaycastHit& h) {
            out << "\n  " << name << ": ";
            if (!hit) {
                out << "miss";
                return;
            }
            out << "collider " << h.collider.get() << " at " << h.distance << " point ";
            v(h.point);
            out << " normal ";
            v(h.normal);
            out << " triangle " << h.triangleIndex;
        };
        out << "ray from ";
        v(q.origin);
        out << " along ";
        v(q.direction);
        out << " for " << q.maxDistance << " mask " << q.layerMask;
        side("fast", fast, a);
        side("reference", reference, b);
        return out.str();
    }

    BulletPhysicsSystem& system_;
    IPhysicsWorld* before_;
    uint64_t rays_ = 0, hits_ = 0, mismatchCount_ = 0;
    std::vector<std::string> mismatches_;
};

}  // namespace paddock::test
