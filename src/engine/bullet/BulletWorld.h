#pragma once
// The world and its bodies: Bullet's dynamics world with our filters and algorithms, the
// records of every collider, body and wheel the scene registered, and the building of Bullet
// objects from them (static colliders placed alone and filed in the ray grid, a body's solid
// colliders in one compound, its triggers and concave colliders as objects that follow it).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/bullet/BodyRecord.h"
#include "engine/bullet/ColliderRecord.h"
#include "engine/bullet/DynamicsWorld.h"
#include "engine/bullet/PairFilter.h"
#include "engine/bullet/StaticRayGrid.h"
#include "engine/bullet/StaticSetBroadphase.h"
#include "engine/bullet/StaticWatch.h"
#include "engine/bullet/TerrainCompoundAlgorithm.h"
#include "platform/Object.h"
#include "platform/Vector3.h"

namespace paddock {

class Collider;
class Rigidbody;
class WheelCollider;

class BulletWorld {
  public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    /// Forgets every record and takes every object out of the world.
    void Clear();

    // Registration: records are made and marked dead here, and the world follows them at the
    // next Restructure().
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void AddWheel(WheelCollider* w);
    void RemoveWheel(WheelCollider* w);

    /// Drops the dead records, finds every collider's body again and builds what changed.
    void Restructure();
    /// Files the live wheels under their bodies.
    void RegroupWheels();

    /// A static collider placed anew: its shape refreshed, its object in the world and the
    /// ray grid.
    void PlaceStatic(ColliderRecord& c);
    /// A body built anew from its colliders: compound, mass, inertia and followers.
    void BuildBody(BodyRecord& b);
    /// The objects that follow a body put where it is now.
    void FollowBody(BodyRecord& b);
    void RemoveOwnObject(ColliderRecord& c);
    void RemoveBodyFromWorld(BodyRecord& b);
    /// The body's centre of mass in the world, from its transform.
    btTransform BodyWorld(const BodyRecord& b) const;

    /// FNV-1a over the layer collision matrix: a change files every object again.
    static uint64_t LayerHash();

    int liveBodies() const;
    int liveColliders() const;

    struct WheelRecord {
        WheelCollider* wheel = nullptr;
        ObjectId id;
        bool dead = false;
    };

    btDefaultCollisionConfiguration config{PoolSizes()};
    // A body against a terrain: Bullet's compound algorithm, less the steps it does nothing.
    TerrainCompoundAlgorithm::CreateFunc terrainCompound{false}, terrainCompoundSwapped{true};
    btCollisionDispatcher dispatcher{&config};
    StaticSetBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    // Static objects for ray casts; bodies are few and move every step, so rays test them in a
    // plain loop.
    StaticRayGrid staticGrid;

    uint64_t nextSerial = 1;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<WheelRecord> wheels;
    std::unordered_map<const Collider*, ColliderRecord*> colliderOf;
    std::unordered_map<const Rigidbody*, BodyRecord*> bodyOf;
    std::unordered_map<uint64_t, ColliderRecord*> colliderBySerial;
    std::unordered_map<uint64_t, BodyRecord*> bodyBySerial;
    // The colliders without a body, in the order of `colliders`, made again with the structure.
    std::vector<StaticWatch> statics;
    bool structureDirty = false;
    // Counts the moments bodies may have moved in Bullet (steps, placements, rebuilds): what
    // rays keep of a body's pose holds until it changes.
    uint64_t poseCount = 0;
    bool wheelsDirty = false;
    uint64_t layerHash = 0;
    Vector3 gravity;

  private:
    static btDefaultCollisionConstructionInfo PoolSizes();
    static void FilterOf(const std::vector<ColliderRecord*>& cs, int& group, int& mask);
};

}  // namespace paddock
