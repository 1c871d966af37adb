#pragma once
// The physics backend: a Bullet discrete dynamics world under the platform's Rigidbody,
// Collider and WheelCollider components. It installs itself as the physics service while it
// lives. Each fixed step: follow the scene (new and removed components, layer changes,
// teleports, edits), run the wheels, apply the collected forces, step once by exactly dt (no
// sub-steps, no interpolation: the same inputs give the same poses bit for bit), write the
// poses back, then deliver trigger and collision callbacks.
//
// The work is split by phase, each a class over the one BulletWorld (the records and Bullet's
// objects): SceneFollower, WorldStepper, ContactReporter, and RayQuery (with its RayQueryCache)
// beside ReferenceRayQuery for rays.
#include <cstdint>
#include <memory>

#include "engine/bullet/RayQueryCounts.h"
#include "engine/core/EngineSystem.h"
#include "platform/physics/IPhysicsWorld.h"

namespace paddock {

class BulletPhysicsSystem : public EngineSystem, public IPhysicsWorld {
  public:
    BulletPhysicsSystem();
    ~BulletPhysicsSystem() override;
    BulletPhysicsSystem(const BulletPhysicsSystem&) = delete;
    BulletPhysicsSystem& operator=(const BulletPhysicsSystem&) = delete;

    // EngineSystem.
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;
    void FixedStep(Scene& scene, float dt) override;

    /// One step without a scene at hand (tools, benchmarks).
    void Step(float dt);

    // IPhysicsWorld.
    void Add(Rigidbody* body) override;
    void Remove(Rigidbody* body) override;
    void Add(Collider* collider) override;
    void Remove(Collider* collider) override;
    void Add(WheelCollider* wheel) override;
    void Remove(WheelCollider* wheel) override;
    bool Raycast(const RaycastQuery& query, RaycastHit& hit) override;

    /// Raycast() through the plain reference path: every collider tested, nothing kept
    /// between rays. The same answer, bit for bit, far slower (tests).
    bool RaycastReference(const RaycastQuery& query, RaycastHit& hit);
    /// How often the fast path's cache served (tests, diagnostics).
    const RayQueryCounts& rayQueryCounts() const;

    /// Live bodies and colliders known to the world (tests, diagnostics).
    int bodyCount() const;
    int colliderCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace paddock
