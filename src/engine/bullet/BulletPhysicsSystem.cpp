#include "engine/bullet/BulletPhysicsSystem.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "engine/bullet/BulletShapeFactory.h"
#include "engine/bullet/DynamicsWorld.h"
#include "engine/bullet/HeightfieldGrid.h"
#include "engine/bullet/RayShapes.h"
#include "engine/bullet/StaticRayGrid.h"
#include "engine/bullet/StaticSetBroadphase.h"
#include "engine/bullet/TerrainCompoundAlgorithm.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/LayerMask.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace paddock {

namespace {

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

struct BodyRec;
struct ColliderRec;

// What every Bullet object of ours points back to.
struct ObjInfo {
    BodyRec* body = nullptr;          // the body this object moves with
    ColliderRec* collider = nullptr;  // null for a body's compound
    bool trigger = false;
};

struct ColliderRec {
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
    BodyRec* owner = nullptr;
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
    ObjInfo info;
    // A body's solid child in the world, as rays last needed it, and the pose count it was for.
    btTransform rayWorld = btTransform::getIdentity();
    uint64_t rayPose = ~0ull;
    // The same child's half extents when it is a box (as its shape was at that pose).
    const btCollisionShape* rayShape = nullptr;
    btVector3 rayHalf{0, 0, 0};
    bool isTrigger() const { return desc.isTrigger; }
    bool ownObject() const { return !owner || desc.isTrigger || shape.concave; }
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    ObjectId id;
    uint64_t serial = 0;
    bool dead = false;
    bool dirty = true;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRec*> solids;    // compound children in order
    std::vector<ColliderRec*> attached;  // own objects that follow the body
    std::vector<WheelCollider*> wheels;
    uint32_t transformVersion = 0;
    float mass = 0;
    bool kinematic = false;
    bool gravity = true;
    Vector3 com;
    Vector3 preVelocity;
    ObjInfo info;
};

struct WheelRec {
    WheelCollider* wheel = nullptr;
    ObjectId id;
    bool dead = false;
};

bool ShapePairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    int la = a ? a->getUserIndex() : -1;
    int lb = b ? b->getUserIndex() : -1;
    return la < 0 || lb < 0 || LayerMask::Collides(la, lb);
}

// Broadphase: layer groups both ways, never two unmoving objects, never a body with itself.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
            return false;
        }
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* i0 = static_cast<ObjInfo*>(o0->getUserPointer());
        auto* i1 = static_cast<ObjInfo*>(o1->getUserPointer());
        if (!i0 || !i1) return true;
        if (i0->body && i0->body == i1->body) return false;
        if (i0->trigger && i1->trigger) return false;
        bool moving0 = i0->body && !i0->body->kinematic && !i0->collider;
        bool moving1 = i1->body && !i1->body->kinematic && !i1->collider;
        if (moving0 || moving1) return true;
        // Kinematic or body-borne shapes against static ones: only to report a trigger.
        return (i0->trigger || i1->trigger) && (i0->body || i1->body);
    }
};

using PairKey = std::pair<uint64_t, uint64_t>;

struct PendingContact {
    PairKey key;
    ColliderRec* colA = nullptr;  // side a's touching collider
    ColliderRec* colB = nullptr;
    std::vector<ContactPoint> points;  // normals from b to a
};

}  // namespace

namespace {
// Bullet's default pools hold 4096 contact manifolds and algorithms up front (3.6 MB); a race
// touches a few hundred at most, and a full pool falls back to the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}
}  // namespace

struct BulletPhysicsSystem::Impl {
    btDefaultCollisionConfiguration config{PoolSizes()};
    // A body against a terrain: Bullet's compound algorithm, less the steps it does nothing.
    TerrainCompoundAlgorithm::CreateFunc terrainCompound{false}, terrainCompoundSwapped{true};
    btCollisionDispatcher dispatcher{&config};
    StaticSetBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    // Static objects for ray casts; bodies are few and move every step, so rays test them in a
    // plain loop.
    StaticRayGrid staticGrid;

    uint64_t nextSerial = 1;
    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<WheelRec> wheels;
    std::unordered_map<const Collider*, ColliderRec*> colliderOf;
    std::unordered_map<const Rigidbody*, BodyRec*> bodyOf;
    std::unordered_map<uint64_t, ColliderRec*> colliderBySerial;
    std::unordered_map<uint64_t, BodyRec*> bodyBySerial;
    // The colliders without a body, in the order of `colliders`, made again with the structure:
    // each with what is compared every step side by side with the others, since there are
    // hundreds and their records and objects lie all over memory.
    struct StaticWatch {
        ColliderRec* rec = nullptr;
        const Transform* transform = nullptr;
        const GameObject* gameObject = nullptr;
        const BoxCollider* box = nullptr;  // null: the record compares the whole shape
        uint32_t worldVersion = ~0u;       // of the transform when last compared
        int layer = 0;
        Vector3 center, size;  // the box's when placed
        bool isTrigger = false;
        bool descNaN = false;
    };
    std::vector<StaticWatch> statics;
    static void Watch(StaticWatch& w, ColliderRec& c) {
        w.rec = &c;
        w.transform = c.transform;
        w.gameObject = c.gameObject;
        w.box = c.box;
        w.worldVersion = c.worldVersion;
        w.layer = c.layer;
        w.center = c.desc.center;
        w.size = c.desc.size;
        w.isTrigger = c.desc.isTrigger;
        w.descNaN = c.descNaN;
    }
    bool structureDirty = false;
    // Counts the moments bodies may have moved in Bullet (steps, placements, rebuilds): what
    // rays keep of a body's pose holds until it changes.
    uint64_t poseCount = 0;
    struct RayBody {
        btVector3 lo, hi;  // the body's box and its attached objects' boxes
        BodyRec* body;
    };
    std::vector<RayBody> rayBodies;
    // The same boxes four at a time, coordinate by coordinate (low x, y, z, high x, y, z, four
    // of each): four bodies tested at once, without a branch per body that goes either way.
    std::vector<float> rayBoxes;
    uint64_t rayBodiesPose = ~0ull;
    // What lies within reach of a ray origin, for the rays after the first from the same point
    // (a car's sensors cast nine from one point each frame): the bodies whose boxes come near
    // it and the static entries.
    struct RayReach {
        btVector3 origin{0, 0, 0};
        btScalar reach = -1;  // negative: not gathered
        uint64_t pose = ~0ull;
        uint32_t gridVersion = 0;
        std::vector<uint32_t> bodies;  // into rayBodies
        StaticRayGrid::Reach statics;
    };
    RayReach rayReach;
    // The bodies and static entries whose boxes meet a box around the last short ray that found
    // none kept for it: a car's four wheel rays (straight down, or along its -up) come one after
    // another from around the car, and each takes what is near it from here instead of testing
    // every body and walking the grid's cells.
    struct RayNeighbours {
        btVector3 lo{0, 0, 0}, hi{0, 0, 0};
        uint64_t pose = ~0ull;
        uint64_t stamp = 0;            // counts the boxes gathered
        std::vector<uint32_t> bodies;  // into rayBodies, in their order
        StaticRayGrid::Reach statics;
        uint32_t gridVersion = 0;
    };
    RayNeighbours rayNeighbours;
    // (m) the longest side of a ray's box that gathers neighbours, and how far around it they
    // are gathered: past a car's wheelbase and track from any of its wheels.
    static constexpr btScalar kShortRay = 2;
    static constexpr btScalar kNeighbourhood = 4;
    btVector3 lastRayOrigin{0, 0, 0};
    uint64_t lastRayPose = ~0ull;
    // (m) the longest of a car's sensor rays after its first, straight ahead one; a longer ray
    // gathers its own, and the smaller the reach the fewer things near it.
    static constexpr btScalar kRayReach = 10;
    bool wheelsDirty = false;
    uint64_t layerHash = 0;
    Vector3 gravity;

    std::vector<PairKey> triggerPairs;  // (trigger collider, other body or collider)
    std::vector<PairKey> contactPairs;  // (lower key, higher key)

    Impl() {
        dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, TERRAIN_SHAPE_PROXYTYPE,
                                               &terrainCompound);
        dispatcher.registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE,
                                               &terrainCompoundSwapped);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        gravity = Physics::gravity();
        world.setGravity(ToBt(gravity));
        world.setForceUpdateAllAabbs(false);  // only the awake objects' boxes follow each step
        layerHash = LayerHash();
    }

    ~Impl() { Clear(); }

    static uint64_t LayerHash() {
        uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < 32; ++i) h = (h ^ LayerMask::CollisionMask(i)) * 1099511628211ull;
        return h;
    }

    void Clear() {
        ++poseCount;
        for (auto& b : bodies) RemoveBodyFromWorld(*b);
        for (auto& c : colliders) RemoveOwnObject(*c);
        staticGrid.Clear();
        bodies.clear();
        colliders.clear();
        statics.clear();
        wheels.clear();
        colliderOf.clear();
        bodyOf.clear();
        colliderBySerial.clear();
        bodyBySerial.clear();
        triggerPairs.clear();
        contactPairs.clear();
    }

    // ---- registration ----

    void AddCollider(Collider* c) {
        if (!c || colliderOf.count(c)) return;
        auto rec = std::make_unique<ColliderRec>();
        rec->collider = c;
        rec->gameObject = c->gameObject();
        rec->transform = c->transform();
        rec->id = c->objectId();
        rec->serial = nextSerial++;
        rec->info.collider = rec.get();
        colliderOf[c] = rec.get();
        colliderBySerial[rec->serial] = rec.get();
        colliders.push_back(std::move(rec));
        structureDirty = true;
    }
    void RemoveCollider(Collider* c) {
        auto it = colliderOf.find(c);
        if (it == colliderOf.end()) return;
        it->second->dead = true;
        it->second->collider = nullptr;
        colliderOf.erase(it);
        structureDirty = true;
    }
    void AddBody(Rigidbody* rb) {
        if (!rb || bodyOf.count(rb)) return;
        auto rec = std::make_unique<BodyRec>();
        rec->rb = rb;
        rec->id = rb->objectId();
        rec->serial = nextSerial++;
        rec->info.body = rec.get();
        bodyOf[rb] = rec.get();
        bodyBySerial[rec->serial] = rec.get();
        bodies.push_back(std::move(rec));
        structureDirty = true;
    }
    void RemoveBody(Rigidbody* rb) {
        auto it = bodyOf.find(rb);
        if (it == bodyOf.end()) return;
        it->second->dead = true;
        it->second->rb = nullptr;
        bodyOf.erase(it);
        structureDirty = true;
    }
    void AddWheel(WheelCollider* w) {
        for (auto& r : wheels) {
            if (!r.dead && r.wheel == w) return;
        }
        wheels.push_back({w, w->objectId(), false});
        wheelsDirty = true;
    }
    void RemoveWheel(WheelCollider* w) {
        for (auto& r : wheels) {
            if (!r.dead && r.wheel == w) {
                r.dead = true;
                r.wheel = nullptr;
            }
        }
        wheelsDirty = true;
    }

    // ---- world membership ----

    void RemoveOwnObject(ColliderRec& c) {
        if (c.gridEntry >= 0) {
            staticGrid.Remove(c.gridEntry);
            c.gridEntry = -1;
        }
        if (c.object) {
            world.removeCollisionObject(c.object.get());
            c.object.reset();
        }
    }
    void RemoveBodyFromWorld(BodyRec& b) {
        for (ColliderRec* c : b.attached) RemoveOwnObject(*c);
        if (b.body) {
            world.removeRigidBody(b.body.get());
            b.body.reset();
        }
    }

    static void FilterOf(const std::vector<ColliderRec*>& cs, int& group, int& mask) {
        uint32_t g = 0, m = 0;
        for (const ColliderRec* c : cs) {
            g |= LayerBit(c->layer);
            m |= LayerMask::CollisionMask(c->layer);
        }
        group = static_cast<int>(g);
        mask = static_cast<int>(m);
    }

    bool BuildShape(ColliderRec& c) {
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
        c.shape.shape->setUserIndex(c.layer);
        return true;
    }

    // Reads the collider's current description; rebuilds its shape when it changed.
    void RefreshCollider(ColliderRec& c) {
        ColliderShape d = c.collider->shape();
        int layer = c.collider->gameObject()->layer;
        bool changed = !(d == c.desc) || !c.shape.shape;
        c.desc = d;
        c.layer = layer;
        c.box = typeid(*c.collider) == typeid(BoxCollider)
                    ? static_cast<const BoxCollider*>(c.collider)
                    : nullptr;
        auto nan = [](Vector3 v) { return v.x != v.x || v.y != v.y || v.z != v.z; };
        c.descNaN = nan(d.center) || nan(d.size);
        if (changed) BuildShape(c);
        if (c.shape.shape) c.shape.shape->setUserIndex(layer);
        c.version = c.collider->transform()->version();
    }

    btTransform ColliderWorld(const ColliderRec& c) const {
        Transform* t = c.collider->transform();
        Quaternion r = t->rotation();
        Vector3 p = t->TransformPoint(c.desc.center);
        btTransform x(ToBt(r), ToBt(p));
        x.setOrigin(x.getOrigin() + x.getBasis() * c.shape.offset);
        return x;
    }

    void PlaceStatic(ColliderRec& c) {
        RemoveOwnObject(c);
        RefreshCollider(c);
        if (!c.shapeOk) return;
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(c.shape.shape.get());
        obj->setWorldTransform(ColliderWorld(c));
        obj->setFriction(0.5f);
        obj->setRestitution(0);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        obj->setCollisionFlags(flags);
        // Asleep, a static object keeps its box between steps instead of having it worked out
        // again every step (hundreds of barrier boxes); a move of it updates the box itself.
        obj->setActivationState(ISLAND_SLEEPING);
        c.info.body = nullptr;
        c.info.trigger = c.isTrigger();
        obj->setUserPointer(&c.info);
        c.object = std::move(obj);
        world.addCollisionObject(c.object.get(), static_cast<int>(LayerBit(c.layer)),
                                 static_cast<int>(LayerMask::CollisionMask(c.layer)));
        btVector3 lo, hi;
        StaticBox(*c.object, lo, hi);
        c.gridEntry = staticGrid.Add(&c, lo, hi);
        c.worldPos = c.collider->transform()->position();
        c.worldRot = c.collider->transform()->rotation();
    }

    static void StaticBox(const btCollisionObject& o, btVector3& lo, btVector3& hi) {
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    }

    btTransform BodyWorld(const BodyRec& b) const {
        Transform* t = b.rb->transform();
        Quaternion r = t->rotation();
        btTransform x(ToBt(r), ToBt(t->position()));
        x.setOrigin(x.getOrigin() + x.getBasis() * ToBt(b.com));
        return x;
    }

    void BuildBody(BodyRec& b) {
        Rigidbody* rb = b.rb;
        RemoveBodyFromWorld(b);
        b.solids.clear();
        b.attached.clear();
        for (auto& c : colliders) {
            if (c->dead || c->owner != &b) continue;
            RefreshCollider(*c);
            if (!c->shapeOk) continue;
            if (c->ownObject()) {
                if (c->shape.concave && !c->isTrigger() && !rb->isKinematic) {
                    Debug::LogWarning("Physics: mesh collider on '" +
                                      c->collider->gameObject()->path() +
                                      "' cannot move with a dynamic body; use a convex mesh");
                }
                b.attached.push_back(c.get());
            } else {
                b.solids.push_back(c.get());
            }
        }
        Transform* bt = rb->transform();
        Quaternion inv = Quaternion::Inverse(bt->rotation());
        Vector3 origin = bt->position();
        // Centre of mass: the set one, or the volume-weighted centre of the solid shapes.
        Vector3 sum;
        float volume = 0;
        std::vector<Vector3> pos;
        std::vector<Quaternion> rot;
        auto relative = [&](ColliderRec* c) {
            Transform* t = c->collider->transform();
            Vector3 p = inv * (t->TransformPoint(c->desc.center) - origin);
            Quaternion q = inv * t->rotation();
            p += q * FromBt(c->shape.offset);
            pos.push_back(p);
            rot.push_back(q);
        };
        for (ColliderRec* c : b.solids) {
            relative(c);
            sum += pos.back() * c->shape.volume;
            volume += c->shape.volume;
        }
        Vector3 autoCom = volume > 0 ? sum / volume : Vector3::zero();
        b.com = rb->sim().centerOfMassSet ? rb->centerOfMass() : autoCom;
        rb->sim().centerOfMassDirty = false;

        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
        for (size_t i = 0; i < b.solids.size(); ++i) {
            btTransform local(ToBt(rot[i]), ToBt(pos[i] - b.com));
            b.solids[i]->local = local;
            b.compound->addChildShape(local, b.solids[i]->shape.shape.get());
        }
        int group = 0, mask = 0;
        FilterOf(b.solids, group, mask);
        if (b.solids.empty()) {
            // A body with no solid shape still moves; it touches nothing.
            b.placeholder = std::make_unique<btSphereShape>(0.05f);
            b.compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
            group = mask = 0;
        }
        b.kinematic = rb->isKinematic;
        b.mass = rb->mass;
        b.gravity = rb->useGravity;
        float mass = b.kinematic ? 0.0f : std::max(rb->mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!b.kinematic) b.compound->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, b.compound.get(), inertia);
        ci.m_friction = 0.5f;
        ci.m_restitution = 0;
        ci.m_linearDamping = 0;
        ci.m_angularDamping = 0;
        ci.m_startWorldTransform = BodyWorld(b);
        b.body = std::make_unique<btRigidBody>(ci);
        b.body->setUserPointer(&b.info);
        b.body->setActivationState(DISABLE_DEACTIVATION);
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (b.kinematic) {
            b.body->setCollisionFlags(b.body->getCollisionFlags() |
                                      btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            b.body->setLinearVelocity(ToBt(rb->velocity()));
            b.body->setAngularVelocity(ToBt(rb->angularVelocity()));
            // Fast cars against thin barriers: sweep a sphere that fits inside the body.
            btVector3 lo, hi;
            b.compound->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 e = (hi - lo) * 0.5f;
            float r = std::max(std::min({e.x(), e.y(), e.z()}), 0.05f);
            b.body->setCcdMotionThreshold(r);
            b.body->setCcdSweptSphereRadius(r * 0.8f);
        }
        world.addRigidBody(b.body.get(), group, mask);
        b.body->setGravity(b.gravity && !b.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
        Vector3 diag = FromBt(b.body->getInvInertiaDiagLocal());
        auto invert = [](float v) { return v > 0 ? 1.0f / v : 0.0f; };
        rb->SetComputedMassProperties(autoCom, {invert(diag.x), invert(diag.y), invert(diag.z)});

        for (ColliderRec* c : b.attached) {
            Transform* t = c->collider->transform();
            Vector3 p = inv * (t->TransformPoint(c->desc.center) - origin) - b.com;
            Quaternion q = inv * t->rotation();
            c->local = btTransform(ToBt(q), ToBt(p + q * FromBt(c->shape.offset)));
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(c->shape.shape.get());
            obj->setWorldTransform(b.body->getWorldTransform() * c->local);
            int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
            if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            obj->setCollisionFlags(flags);
            obj->setActivationState(DISABLE_DEACTIVATION);
            c->info.body = &b;
            c->info.trigger = c->isTrigger();
            obj->setUserPointer(&c->info);
            c->object = std::move(obj);
            world.addCollisionObject(c->object.get(), static_cast<int>(LayerBit(c->layer)),
                                     static_cast<int>(LayerMask::CollisionMask(c->layer)));
        }
        b.transformVersion = bt->version();
        b.dirty = false;
    }

    // ---- the scene follows ----

    void Restructure() {
        ++poseCount;
        // What the watch compared last stays with the records (dead ones go further down).
        for (const StaticWatch& w : statics) w.rec->worldVersion = w.worldVersion;
        structureDirty = false;
        wheelsDirty = true;
        // Dead colliders leave first; their bodies come out of the world and rebuild without
        // them before the records (and the shapes the compounds point at) go.
        for (auto& c : colliders) {
            if (!c->dead) continue;
            if (BodyRec* owner = c->owner) {
                RemoveBodyFromWorld(*owner);
                owner->dirty = true;
                auto drop = [&c](std::vector<ColliderRec*>& v) {
                    v.erase(std::remove(v.begin(), v.end(), c.get()), v.end());
                };
                drop(owner->solids);
                drop(owner->attached);
                c->owner = nullptr;
            }
            RemoveOwnObject(*c);
        }
        for (auto& b : bodies) {
            if (!b->dead) continue;
            RemoveBodyFromWorld(*b);
            for (auto& c : colliders) {
                if (c->owner == b.get()) {
                    c->owner = nullptr;
                    c->placed = false;
                }
            }
        }
        auto deadCollider = [this](const std::unique_ptr<ColliderRec>& c) {
            if (!c->dead) return false;
            colliderBySerial.erase(c->serial);
            return true;
        };
        colliders.erase(std::remove_if(colliders.begin(), colliders.end(), deadCollider),
                        colliders.end());
        auto deadBody = [this](const std::unique_ptr<BodyRec>& b) {
            if (!b->dead) return false;
            bodyBySerial.erase(b->serial);
            return true;
        };
        bodies.erase(std::remove_if(bodies.begin(), bodies.end(), deadBody), bodies.end());

        // Every collider finds its body again (a body added or gone changes the answer).
        for (auto& c : colliders) {
            Rigidbody* rb = c->collider->attachedRigidbody();
            auto it = rb ? bodyOf.find(rb) : bodyOf.end();
            BodyRec* owner = it == bodyOf.end() ? nullptr : it->second;
            if (c->placed && owner == c->owner) continue;
            if (c->owner) c->owner->dirty = true;
            RemoveOwnObject(*c);
            c->owner = owner;
            c->placed = true;
            if (owner) {
                owner->dirty = true;
            } else {
                PlaceStatic(*c);
            }
        }
        for (auto& b : bodies) {
            if (b->dirty) BuildBody(*b);
        }
        statics.clear();
        size_t count = 0;
        for (auto& c : colliders) count += c->owner ? 0 : 1;
        statics.reserve(count);
        for (auto& c : colliders) {
            if (c->owner) continue;
            statics.emplace_back();
            Watch(statics.back(), *c);
        }
    }

    void RegroupWheels() {
        wheelsDirty = false;
        wheels.erase(
            std::remove_if(wheels.begin(), wheels.end(), [](const WheelRec& w) { return w.dead; }),
            wheels.end());
        for (auto& b : bodies) b->wheels.clear();
        for (auto& w : wheels) {
            Rigidbody* rb = w.wheel->attachedRigidbody();
            auto it = rb ? bodyOf.find(rb) : bodyOf.end();
            if (it != bodyOf.end()) it->second->wheels.push_back(w.wheel);
        }
    }

    void FollowScene() {
        uint64_t h = LayerHash();
        if (h != layerHash) {
            // The layer matrix changed: every object is filed again.
            layerHash = h;
            for (auto& c : colliders) c->placed = false;
            for (auto& b : bodies) b->dirty = true;
            structureDirty = true;
        }
        Vector3 g = Physics::gravity();
        if (!(g == gravity)) {
            gravity = g;
            world.setGravity(ToBt(g));
            for (auto& b : bodies) {
                if (b->body && b->gravity && !b->kinematic) b->body->setGravity(ToBt(g));
            }
        }
        if (structureDirty) Restructure();
        if (wheelsDirty) RegroupWheels();

        for (StaticWatch& w : statics) {
            // A static collider: its layer, shape or place may have been changed by game code.
            const uint32_t worldVersion = w.transform->worldVersion();
            const bool worldSame = worldVersion == w.worldVersion;
            w.worldVersion = worldVersion;
            bool same = w.gameObject->layer == w.layer;
            if (same && w.box) {
                // As SameShape, from the values kept side by side.
                const BoxCollider* b = w.box;
                auto eq = [&w](const Vector3& now, const Vector3& then) {
                    return (!w.descNaN && std::memcmp(&now, &then, sizeof now) == 0) || now == then;
                };
                same = eq(b->center, w.center) && eq(b->size, w.size) &&
                       b->isTrigger == w.isTrigger &&
                       (worldSame || w.transform->lossyScale() == w.rec->desc.scale);
            } else if (same) {
                same = SameShape(*w.rec, worldSame);
            }
            if (same && worldSame) continue;
            ColliderRec* c = w.rec;
            Transform* t = c->transform;
            if (!same) {
                PlaceStatic(*c);
                Watch(w, *c);
                w.worldVersion = worldVersion;
            } else if (c->object &&
                       (t->version() != c->version || !(t->position() == c->worldPos) ||
                        !(t->rotation() == c->worldRot))) {
                c->object->setWorldTransform(ColliderWorld(*c));
                world.updateSingleAabb(c->object.get());
                if (c->gridEntry >= 0) {
                    btVector3 lo, hi;
                    StaticBox(*c->object, lo, hi);
                    staticGrid.Move(c->gridEntry, lo, hi);
                }
                c->version = t->version();
                c->worldPos = t->position();
                c->worldRot = t->rotation();
            }
        }
        for (auto& bp : bodies) {
            BodyRec& b = *bp;
            Rigidbody* rb = b.rb;
            bool rebuild =
                rb->isKinematic != b.kinematic || rb->mass != b.mass || rb->sim().centerOfMassDirty;
            if (!rebuild) {
                for (ColliderRec* c : b.solids) rebuild |= ColliderMoved(*c);
                for (ColliderRec* c : b.attached) rebuild |= ColliderMoved(*c);
            }
            if (rebuild) {
                // Keep whatever the body was doing across the rebuild.
                if (b.body && !b.kinematic && !rb->sim().velocityDirty) {
                    rb->SetSimulatedState(FromBt(b.body->getLinearVelocity()),
                                          FromBt(b.body->getAngularVelocity()));
                }
                BuildBody(b);
                rb->sim().velocityDirty = rb->sim().angularVelocityDirty = false;
                continue;
            }
            if (rb->useGravity != b.gravity) {
                b.gravity = rb->useGravity;
                b.body->setGravity(b.gravity && !b.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
            }
            Transform* t = rb->transform();
            Rigidbody::Sim& s = rb->sim();
            if (b.kinematic) {
                bool teleport = t->version() != b.transformVersion;
                btTransform x = BodyWorld(b);
                if (s.hasMovePosition || s.hasMoveRotation) {
                    Quaternion r = s.hasMoveRotation ? s.moveRotation : t->rotation();
                    Vector3 p = s.hasMovePosition ? s.movePosition : t->position();
                    x = btTransform(ToBt(r), ToBt(p));
                    x.setOrigin(x.getOrigin() + x.getBasis() * ToBt(b.com));
                    if (teleport) b.body->setInterpolationWorldTransform(x);
                } else {
                    b.body->setInterpolationWorldTransform(x);
                }
                b.body->setWorldTransform(x);
                world.updateSingleAabb(b.body.get());
            } else if (t->version() != b.transformVersion || s.hasMovePosition ||
                       s.hasMoveRotation) {
                Quaternion r = s.hasMoveRotation ? s.moveRotation : t->rotation();
                Vector3 p = s.hasMovePosition ? s.movePosition : t->position();
                btTransform x(ToBt(r), ToBt(p));
                x.setOrigin(x.getOrigin() + x.getBasis() * ToBt(b.com));
                b.body->setWorldTransform(x);
                b.body->setInterpolationWorldTransform(x);
                world.updateSingleAabb(b.body.get());
            }
            s.hasMovePosition = s.hasMoveRotation = false;
            FollowBody(b);
        }
    }

    // The collider's shape as it was placed; a box compares its fields as shape() would, and
    // its scale only when its transform's world changed since the last look (`worldSame`).
    static bool SameShape(const ColliderRec& c, bool worldSame = false) {
        if (const BoxCollider* b = c.box) {
            // The same bits are equal values unless one is a NaN; other bits may still be
            // equal values (0 and -0).
            auto same = [&c](const Vector3& now, const Vector3& then) {
                return (!c.descNaN && std::memcmp(&now, &then, sizeof now) == 0) || now == then;
            };
            return same(b->center, c.desc.center) && same(b->size, c.desc.size) &&
                   b->isTrigger == c.desc.isTrigger &&
                   (worldSame || c.transform->lossyScale() == c.desc.scale);
        }
        return c.collider->shape() == c.desc;
    }

    bool ColliderMoved(ColliderRec& c) {
        if (c.gameObject->layer != c.layer) return true;
        if (c.transform != c.owner->rb->transform() && c.transform->version() != c.version)
            return true;
        return !SameShape(c);
    }

    void FollowBody(BodyRec& b) {
        for (ColliderRec* c : b.attached) {
            if (!c->object) continue;
            c->object->setWorldTransform(b.body->getWorldTransform() * c->local);
            world.updateSingleAabb(c->object.get());
        }
    }

    // ---- one step ----

    void Step(float dt) {
        if (!(dt > 0)) return;
        FollowScene();
        ++poseCount;
        for (auto& bp : bodies) {
            BodyRec& b = *bp;
            Rigidbody::Sim& s = b.rb->sim();
            if (!b.kinematic) {
                if (s.velocityDirty) b.body->setLinearVelocity(ToBt(b.rb->velocity()));
                if (s.angularVelocityDirty)
                    b.body->setAngularVelocity(ToBt(b.rb->angularVelocity()));
                b.rb->SetSimulatedState(FromBt(b.body->getLinearVelocity()),
                                        FromBt(b.body->getAngularVelocity()));
            }
            s.velocityDirty = s.angularVelocityDirty = false;
            b.preVelocity = b.rb->velocity();
        }
        // Wheels add their forces to the bodies' collected forces.
        for (auto& bp : bodies) {
            BodyRec& b = *bp;
            if (b.kinematic || b.wheels.empty()) continue;
            std::vector<WheelCollider*>& live = liveWheels;
            live.clear();
            for (WheelCollider* w : b.wheels) {
                if (w->isActiveAndEnabled()) live.push_back(w);
            }
            WheelCollider::DistributeSprungMass(*b.rb, live);
            for (WheelCollider* w : live) w->Simulate(*b.rb, dt);
        }
        for (auto& bp : bodies) ApplyForces(*bp);
        world.stepSimulation(dt, 0, dt);
        for (auto& bp : bodies) WriteBack(*bp, dt);
        ++poseCount;
    }

    std::vector<WheelCollider*> liveWheels;  // one body's working wheels, reused each step

    void ApplyForces(BodyRec& b) {
        Rigidbody::Sim& s = b.rb->sim();
        if (!s.pendingForces) return;
        if (!b.kinematic) {
            btRigidBody& body = *b.body;
            btScalar m = body.getInvMass() > 0 ? 1 / body.getInvMass() : 0;
            btMatrix3x3 inertiaWorld = body.getInvInertiaTensorWorld().inverse();
            body.applyCentralForce(ToBt(s.force[0]) + ToBt(s.force[1]) * m);
            body.applyTorque(ToBt(s.torque[0]) + inertiaWorld * ToBt(s.torque[1]));
            btVector3 impulse = ToBt(s.force[2]) + ToBt(s.force[3]) * m;
            btVector3 angular = ToBt(s.torque[2]) + inertiaWorld * ToBt(s.torque[3]);
            if (!impulse.isZero()) body.applyCentralImpulse(impulse);
            if (!angular.isZero()) body.applyTorqueImpulse(angular);
        }
        s.ClearForces();
    }

    void WriteBack(BodyRec& b, float dt) {
        Rigidbody* rb = b.rb;
        btRigidBody& body = *b.body;
        const btTransform& x = body.getWorldTransform();
        if (!b.kinematic) {
            // Unity-style damping, then the spin limit.
            btVector3 v =
                body.getLinearVelocity() * (1.0f / (1.0f + dt * std::max(rb->drag, 0.0f)));
            btVector3 w =
                body.getAngularVelocity() * (1.0f / (1.0f + dt * std::max(rb->angularDrag, 0.0f)));
            float maxW = std::max(rb->maxAngularVelocity, 0.0f);
            if (w.length2() > maxW * maxW) w *= maxW / w.length();
            body.setLinearVelocity(v);
            body.setAngularVelocity(w);
            rb->SetSimulatedState(FromBt(v), FromBt(w));
        } else {
            rb->SetSimulatedState(FromBt(body.getLinearVelocity()),
                                  FromBt(body.getAngularVelocity()));
        }
        Quaternion r = FromBt(x.getRotation());
        Vector3 p = FromBt(x.getOrigin()) - r * b.com;
        Transform* t = rb->transform();
        t->SetPositionAndRotation(p, r);
        b.transformVersion = t->version();
        FollowBody(b);
    }

    // ---- contacts ----

    uint64_t KeyOf(const ObjInfo& i) const {
        if (i.collider && !i.body) return i.collider->serial;
        return i.body ? i.body->serial : i.collider->serial;
    }

    ColliderRec* ChildOf(const ObjInfo& i, int index) const {
        if (i.collider) return i.collider;
        const BodyRec* b = i.body;
        if (index >= 0 && index < static_cast<int>(b->solids.size())) return b->solids[index];
        return b->solids.empty() ? nullptr : b->solids.front();
    }

    void CollectContacts(std::vector<PairKey>& triggers, std::vector<PendingContact>& fresh,
                         std::vector<PairKey>& touching) {
        int n = dispatcher.getNumManifolds();
        for (int m = 0; m < n; ++m) {
            btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(m);
            auto* i0 = static_cast<ObjInfo*>(mf->getBody0()->getUserPointer());
            auto* i1 = static_cast<ObjInfo*>(mf->getBody1()->getUserPointer());
            if (!i0 || !i1) continue;
            int first = -1;
            for (int p = 0; p < mf->getNumContacts(); ++p) {
                if (mf->getContactPoint(p).getDistance() <= 0.001f) {
                    first = p;
                    break;
                }
            }
            if (first < 0) continue;
            if (i0->trigger || i1->trigger) {
                const ObjInfo& trig = i0->trigger ? *i0 : *i1;
                const ObjInfo& other = i0->trigger ? *i1 : *i0;
                if (other.trigger || (!trig.body && !other.body)) continue;
                triggers.push_back({trig.collider->serial, KeyOf(other)});
                continue;
            }
            uint64_t k0 = KeyOf(*i0), k1 = KeyOf(*i1);
            bool swap = k1 < k0;
            PairKey key = swap ? PairKey{k1, k0} : PairKey{k0, k1};
            touching.push_back(key);
            if (std::binary_search(contactPairs.begin(), contactPairs.end(), key)) continue;
            auto it = std::find_if(fresh.begin(), fresh.end(),
                                   [&](const PendingContact& c) { return c.key == key; });
            if (it == fresh.end()) {
                fresh.push_back({key, nullptr, nullptr, {}});
                it = fresh.end() - 1;
            }
            for (int p = first; p < mf->getNumContacts(); ++p) {
                const btManifoldPoint& pt = mf->getContactPoint(p);
                if (pt.getDistance() > 0.001f) continue;
                ColliderRec* c0 = ChildOf(*i0, pt.m_index0);
                ColliderRec* c1 = ChildOf(*i1, pt.m_index1);
                ContactPoint cp;
                cp.separation = pt.getDistance();
                // Side a is the lower key; Bullet's normal points from body 1 to body 0.
                Vector3 normal = FromBt(pt.m_normalWorldOnB);
                cp.point = FromBt(swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
                cp.normal = swap ? -normal : normal;
                cp.thisCollider = (swap ? c1 : c0) ? (swap ? c1 : c0)->collider : nullptr;
                cp.otherCollider = (swap ? c0 : c1) ? (swap ? c0 : c1)->collider : nullptr;
                if (!it->colA) it->colA = swap ? c1 : c0;
                if (!it->colB) it->colB = swap ? c0 : c1;
                it->points.push_back(cp);
            }
        }
        auto tidy = [](std::vector<PairKey>& v) {
            std::sort(v.begin(), v.end());
            v.erase(std::unique(v.begin(), v.end()), v.end());
        };
        tidy(triggers);
        tidy(touching);
        std::sort(fresh.begin(), fresh.end(),
                  [](const PendingContact& a, const PendingContact& b) { return a.key < b.key; });
    }

    // The collider that speaks for a body or a static collider: the one on the body's own
    // object when there is one, else its first.
    Collider* RepresentativeOf(uint64_t key) const {
        if (auto it = colliderBySerial.find(key); it != colliderBySerial.end()) {
            return it->second->dead ? nullptr : it->second->collider;
        }
        auto it = bodyBySerial.find(key);
        if (it == bodyBySerial.end() || it->second->dead) return nullptr;
        const BodyRec& b = *it->second;
        Collider* first = nullptr;
        for (const auto* list : {&b.solids, &b.attached}) {
            for (ColliderRec* c : *list) {
                if (c->dead || c->isTrigger()) continue;
                if (c->collider->gameObject() == b.rb->gameObject()) return c->collider;
                if (!first) first = c->collider;
            }
        }
        return first;
    }

    GameObject* ObjectOf(uint64_t key) const {
        if (auto it = colliderBySerial.find(key); it != colliderBySerial.end()) {
            return it->second->dead ? nullptr : it->second->collider->gameObject();
        }
        auto it = bodyBySerial.find(key);
        return it == bodyBySerial.end() || it->second->dead ? nullptr
                                                            : it->second->rb->gameObject();
    }

    Rigidbody* BodyOfKey(uint64_t key) const {
        if (auto it = colliderBySerial.find(key); it != colliderBySerial.end()) {
            return it->second->owner ? it->second->owner->rb : nullptr;
        }
        auto it = bodyBySerial.find(key);
        return it == bodyBySerial.end() || it->second->dead ? nullptr : it->second->rb;
    }

    template <class F>
    static void ForEachComponent(GameObject* go, F&& f) {
        if (!go) return;
        std::vector<Ref<Component>> list;
        for (auto& c : go->components()) list.emplace_back(c.get());
        for (auto& r : list) {
            Component* c = r.get();
            if (c && !c->destroyPending() && c->awoken() && c->isActiveAndEnabled()) f(c);
        }
    }

    void DeliverTrigger(const PairKey& k, bool enter) {
        auto it = colliderBySerial.find(k.first);
        if (it == colliderBySerial.end() || it->second->dead) return;
        Ref<Collider> trigger = it->second->collider;
        Ref<Collider> other = RepresentativeOf(k.second);
        GameObject* otherObject = ObjectOf(k.second);
        if (!trigger || !other || !otherObject) return;
        Ref<GameObject> triggerObject = trigger->gameObject();
        Ref<GameObject> otherRef = otherObject;
        ForEachComponent(triggerObject.get(), [&](Component* c) {
            if (Collider* o = other.get()) enter ? c->OnTriggerEnter(o) : c->OnTriggerExit(o);
        });
        ForEachComponent(otherRef.get(), [&](Component* c) {
            if (Collider* t = trigger.get()) enter ? c->OnTriggerEnter(t) : c->OnTriggerExit(t);
        });
    }

    void DeliverCollision(const PendingContact& pc) {
        GameObject* a = ObjectOf(pc.key.first);
        GameObject* b = ObjectOf(pc.key.second);
        if (!a || !b || !pc.colA || !pc.colB) return;
        Rigidbody* ra = BodyOfKey(pc.key.first);
        Rigidbody* rb = BodyOfKey(pc.key.second);
        auto preVelocity = [this](Rigidbody* r) {
            auto it = r ? bodyOf.find(r) : bodyOf.end();
            return it == bodyOf.end() ? Vector3::zero() : it->second->preVelocity;
        };
        Vector3 va = preVelocity(ra), vb = preVelocity(rb);
        Ref<Collider> colA = pc.colA->collider, colB = pc.colB->collider;
        Ref<GameObject> objA = a, objB = b;
        Ref<Rigidbody> bodyA = ra, bodyB = rb;
        // Each side hears about the other, with the normals turned to point at itself.
        Collision toA;
        toA.collider = colB.get();
        toA.rigidbody = bodyB.get();
        toA.gameObject = toA.rigidbody ? toA.rigidbody->gameObject()
                                       : (toA.collider ? toA.collider->gameObject() : nullptr);
        toA.transform = toA.gameObject ? toA.gameObject->transform() : nullptr;
        toA.contacts = pc.points;
        toA.relativeVelocity = vb - va;
        Collision toB;
        toB.collider = colA.get();
        toB.rigidbody = bodyA.get();
        toB.gameObject = toB.rigidbody ? toB.rigidbody->gameObject()
                                       : (toB.collider ? toB.collider->gameObject() : nullptr);
        toB.transform = toB.gameObject ? toB.gameObject->transform() : nullptr;
        toB.relativeVelocity = va - vb;
        for (ContactPoint p : pc.points) {
            std::swap(p.thisCollider, p.otherCollider);
            p.normal = -p.normal;
            toB.contacts.push_back(p);
        }
        if (toA.collider)
            ForEachComponent(objA.get(), [&](Component* c) { c->OnCollisionEnter(toA); });
        if (toB.collider && colA)
            ForEachComponent(objB.get(), [&](Component* c) { c->OnCollisionEnter(toB); });
    }

    void ReportContacts() {
        std::vector<PairKey> triggersNow, touchingNow;
        std::vector<PendingContact> fresh;
        CollectContacts(triggersNow, fresh, touchingNow);
        std::vector<PairKey> exits, enters;
        std::set_difference(triggerPairs.begin(), triggerPairs.end(), triggersNow.begin(),
                            triggersNow.end(), std::back_inserter(exits));
        std::set_difference(triggersNow.begin(), triggersNow.end(), triggerPairs.begin(),
                            triggerPairs.end(), std::back_inserter(enters));
        triggerPairs = std::move(triggersNow);
        contactPairs = std::move(touchingNow);
        // Callbacks may change the scene; records are looked up by serial for each event.
        for (const PairKey& k : exits) DeliverTrigger(k, false);
        for (const PairKey& k : enters) DeliverTrigger(k, true);
        for (const PendingContact& pc : fresh) DeliverCollision(pc);
    }

    // ---- ray casts ----

    // Closest hit of one concave or unusual shape, through Bullet's own shape ray test.
    struct SingleHit : btCollisionWorld::RayResultCallback {
        btVector3 normal{0, 0, 0};
        int part = -1, index = -1;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                                 bool normalInWorldSpace) override {
            if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            normal = normalInWorldSpace
                         ? r.m_hitNormalLocal
                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            part = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
            index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return r.m_hitFraction;
        }
    };

    // The answers of the rays cast since the bodies last moved. Between two moves a ray may
    // ask again what it asked before (a frame without a fixed step repeats the sensor rays of
    // the frame before it): the same query gets the same answer while every layer the first
    // cast read is still the same. All else a ray reads changes only with the pose count or the
    // static grid's version, and either empties the memo.
    struct RayMemo {
        struct Seen {
            const ColliderRec* collider;
            int layer;
        };
        struct Entry {
            RaycastQuery q;
            ColliderRec* hit;  // null: a miss
            btScalar distance;
            btScalar normal[3];
            int triangle;
            uint32_t seenBegin, seenEnd;  // into `seen`
        };
        // A moment of a race asks about 300 rays (13 per car and frame, 3 per car and step).
        static constexpr uint32_t kSlots = 1024;  // a power of two, at least twice kEntries
        static constexpr size_t kEntries = 384;   // beyond this many answers, no more are kept
        static constexpr size_t kSeen = 1536;     // nor beyond this many layers seen
        std::vector<Entry> entries;
        std::vector<Seen> seen;
        std::vector<uint16_t> slots = std::vector<uint16_t>(kSlots, 0);  // entry index + 1
        uint64_t pose = ~0ull;
        uint32_t gridVersion = 0;

        static uint32_t Bits(float f) {
            uint32_t u;
            std::memcpy(&u, &f, sizeof u);
            return u;
        }
        // The same bits in every field: the same query.
        static bool Same(const RaycastQuery& a, const RaycastQuery& b) {
            return Bits(a.origin.x) == Bits(b.origin.x) && Bits(a.origin.z) == Bits(b.origin.z) &&
                   Bits(a.direction.x) == Bits(b.direction.x) &&
                   Bits(a.direction.z) == Bits(b.direction.z) &&
                   Bits(a.origin.y) == Bits(b.origin.y) &&
                   Bits(a.direction.y) == Bits(b.direction.y) &&
                   Bits(a.maxDistance) == Bits(b.maxDistance) && a.layerMask == b.layerMask &&
                   a.hitTriggers == b.hitTriggers && a.ignoreBody == b.ignoreBody;
        }
        static uint32_t Slot(const RaycastQuery& q) {
            // The origin and the heading tell the rays of one moment apart.
            const uint32_t h = (Bits(q.origin.x) * 0x9e3779b1u) ^ (Bits(q.origin.z) * 0x85ebca77u) ^
                               (Bits(q.direction.x) * 0xc2b2ae3du) ^
                               (Bits(q.direction.z) * 0x27d4eb2fu) ^ Bits(q.maxDistance);
            return (h ^ (h >> 15)) & (kSlots - 1);
        }
        // Forgets every answer unless they were all given at this pose and grid version.
        void Follow(uint64_t poseNow, uint32_t versionNow) {
            if (pose == poseNow && gridVersion == versionNow) return;
            pose = poseNow;
            gridVersion = versionNow;
            if (entries.empty()) return;
            entries.clear();
            seen.clear();
            std::fill(slots.begin(), slots.end(), 0);
        }
        // The answer to `q` that still holds, or null; `slot` is then where a new one goes.
        const Entry* Find(const RaycastQuery& q, uint32_t& slot) const {
            for (slot = Slot(q);; slot = (slot + 1) & (kSlots - 1)) {
                const uint16_t i = slots[slot];
                if (i == 0) return nullptr;
                const Entry& e = entries[i - 1];
                if (!Same(e.q, q)) continue;
                for (uint32_t k = e.seenBegin; k < e.seenEnd; ++k) {
                    if (seen[k].collider->gameObject->layer != seen[k].layer) {
                        return nullptr;  // a new answer takes this one's slot
                    }
                }
                return &e;
            }
        }
        // Keeps an answer whose layers are the entries of `seen` from `seenBegin` on.
        void Keep(const RaycastQuery& q, uint32_t slot, ColliderRec* hit, btScalar distance,
                  const btVector3& normal, int triangle, uint32_t seenBegin) {
            if (entries.size() >= kEntries || seen.size() > kSeen) {
                seen.resize(seenBegin);
                return;
            }
            if (entries.empty()) {
                // Room for all at once: growing by doubling would leave the old blocks behind.
                entries.reserve(kEntries);
                seen.reserve(kSeen + 64);
            }
            entries.push_back({q,
                               hit,
                               distance,
                               {normal.x(), normal.y(), normal.z()},
                               triangle,
                               seenBegin,
                               static_cast<uint32_t>(seen.size())});
            slots[slot] = static_cast<uint16_t>(entries.size());
        }
    };
    RayMemo rayMemo;

    // The highest ground of a height field under the reach of a ray origin.
    struct RayGround {
        const ColliderRec* collider = nullptr;
        uint64_t pose = ~0ull;
        btScalar reach = -1;
        btVector3 from{0, 0, 0};  // the origin in the field's own frame
        uint64_t neighbours = 0;  // or the stamp of the neighbours' box it lies under
        float highest = 0;
    };
    RayGround rayGround;
    // The same under the box of the short rays' neighbours.
    RayGround neighbourGround;

    // One ray: the bodies are tried in a loop and the static objects through their grid; the
    // shapes are tested here (exactly for primitives, on a grid for meshes) so that each
    // collider's own layer and trigger flag count.
    struct BroadRay {
        const RaycastQuery& q;
        uint64_t pose;
        btVector3 from, to, dir;
        btScalar best;
        btVector3 inverseDir;
        ColliderRec* hit = nullptr;
        btVector3 normal{0, 1, 0};
        int triangle = -1;

        BroadRay(const RaycastQuery& query, uint64_t pose)
            : q(query), pose(pose), best(query.maxDistance) {
#if defined(__SSE2__)
            // Lane by lane the operations of the scalar code below, each vector stored whole:
            // the box tests read them back as vectors.
            const Vector3& o = query.origin;
            const Vector3& d = query.direction;
            const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1);
            from4 = _mm_setr_ps(o.x, o.y, o.z, 0);
            const __m128 dir4 = _mm_setr_ps(d.x, d.y, d.z, 0);
            __m128 to4 = _mm_add_ps(from4, _mm_mul_ps(dir4, _mm_set1_ps(query.maxDistance)));
            to4 = _mm_movelh_ps(to4, _mm_unpackhi_ps(to4, zero));  // w back to 0
            // One over each part but a zero one (the divisor then one), which takes a large value.
            const __m128 isZero = _mm_cmpeq_ps(dir4, zero);
            const __m128 divisor = _mm_or_ps(_mm_and_ps(isZero, one), _mm_andnot_ps(isZero, dir4));
            inv4 = _mm_or_ps(_mm_and_ps(isZero, _mm_set1_ps(BT_LARGE_FLOAT)),
                             _mm_andnot_ps(isZero, _mm_div_ps(one, divisor)));
            // btVector3::setMin and setMax: `to`'s part where it is lower (higher).
            lo4 = _mm_min_ps(to4, from4);
            hi4 = _mm_max_ps(to4, from4);
            _mm_storeu_ps(from.m_floats, from4);
            _mm_storeu_ps(to.m_floats, to4);
            _mm_storeu_ps(dir.m_floats, dir4);
            _mm_storeu_ps(inverseDir.m_floats, inv4);
            _mm_storeu_ps(rayLo.m_floats, lo4);
            _mm_storeu_ps(rayHi.m_floats, hi4);
#else
            from = ToBt(query.origin);
            to = ToBt(query.origin + query.direction * query.maxDistance);
            dir = ToBt(query.direction);
            for (int i = 0; i < 3; ++i) {
                inverseDir[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            }
            rayLo = from;
            rayHi = from;
            rayLo.setMin(to);
            rayHi.setMax(to);
#endif
        }
#if defined(__SSE2__)
        __m128 from4, inv4, lo4, hi4;  // from, inverseDir, rayLo and rayHi
#endif

        // Every layer the ray read, with the collider it belongs to (for the memo of answers;
        // null when the answer is not kept).
        std::vector<RayMemo::Seen>* seen = nullptr;
        // With a reach gathered for the ray's origin: how far it reaches, and the ground under
        // it as the rays before from the same origin found it.
        btScalar reach = -1;
        RayGround* ground = nullptr;
        // With the neighbours of a short ray: the box they were gathered for, and the ground
        // under it as the rays before in the same box found it.
        const RayNeighbours* neighbours = nullptr;
        RayGround* neighbourGround = nullptr;

        // What the collider's own record tells: it is there, with a shape, and no trigger the
        // ray passes through.
        bool Eligible(const ColliderRec* c) const {
            return !c->dead && c->shapeOk && (q.hitTriggers || !c->isTrigger());
        }
        // The collider's layer as it is now: a change made since the last step counts at once.
        bool LayerWanted(const ColliderRec* c) const {
            const int layer = c->gameObject->layer;
            if (seen) seen->push_back({c, layer});
            return (LayerBit(layer) & q.layerMask) != 0;
        }
        // The record first: it is at hand, the layer is in another object.
        bool Wanted(const ColliderRec* c) const {
            return Eligible(c) && LayerWanted(c);
        }

        // Consider() for a body's solid box, with its half extents at hand and its record's
        // flags passed. The box before the layer: most rays pass the boxes near them by, and a
        // box the ray misses (within the nearest wanted hit so far) cannot change the answer
        // whatever its layer, so the memo need not watch it.
        void ConsiderBox(ColliderRec* c, const btTransform& world) {
            btScalar t = 0;
            btVector3 n;
            if (RayShapes::BoxHit(c->rayHalf, world, from, dir, best, t, n) && t < best &&
                LayerWanted(c)) {
                best = t;
                hit = c;
                normal = n;
                triangle = -1;
            }
        }

        void Consider(ColliderRec* c, const btCollisionObject* obj, const btTransform& world) {
            const btCollisionShape& shape = *c->shape.shape;
            btScalar t = 0;
            btVector3 n;
            bool handled = false;
            if (!c->shape.concave &&
                RayShapes::Test(shape, world, from, dir, best, t, n, handled)) {
                if (t < best) {
                    best = t;
                    hit = c;
                    normal = n;
                    triangle = -1;
                }
                return;
            }
            if (handled) return;
            if (c->shape.heightGrid) {
                const btVector3 localFrom =
                    RayShapes::IntoFrame(world.getBasis(), from - world.getOrigin()) +
                    c->shape.offset;
                const btVector3 localDir = RayShapes::IntoFrame(world.getBasis(), dir);
                if (ground && reach > 0) {
                    // Every ray from this origin lies over the square of the reach: one that
                    // passes over the highest ground under the square misses it.
                    RayGround& g = *ground;
                    if (g.collider != c || g.pose != pose || g.reach != reach ||
                        std::memcmp(&g.from, &localFrom, sizeof g.from) != 0) {
                        const btScalar r = reach * btScalar(1.001) + btScalar(0.5);
                        g.collider = c;
                        g.pose = pose;
                        g.reach = reach;
                        g.from = localFrom;
                        g.highest =
                            c->shape.heightGrid->HighestUnder(localFrom.x() - r, localFrom.z() - r,
                                                              localFrom.x() + r, localFrom.z() + r);
                    }
                    const btScalar ya = localFrom.y(), yb = localFrom.y() + localDir.y() * best;
                    if (HeightfieldGrid::PassesOver(std::min(ya, yb), g.highest)) return;
                } else if (neighbours && neighbourGround) {
                    // Every short ray in the box lies over the square around its middle as wide
                    // as its diagonal (however the field is turned), widened as the reach's is.
                    RayGround& g = *neighbourGround;
                    if (g.collider != c || g.pose != pose || g.neighbours != neighbours->stamp) {
                        const btVector3 middle = (neighbours->lo + neighbours->hi) * btScalar(0.5);
                        const btScalar r =
                            (neighbours->hi - neighbours->lo).length() * btScalar(0.5 * 1.001) +
                            btScalar(0.5);
                        const btVector3 m =
                            RayShapes::IntoFrame(world.getBasis(), middle - world.getOrigin()) +
                            c->shape.offset;
                        g.collider = c;
                        g.pose = pose;
                        g.neighbours = neighbours->stamp;
                        g.highest = c->shape.heightGrid->HighestUnder(m.x() - r, m.z() - r,
                                                                      m.x() + r, m.z() + r);
                    }
                    const btScalar ya = localFrom.y(), yb = localFrom.y() + localDir.y() * best;
                    if (HeightfieldGrid::PassesOver(std::min(ya, yb), g.highest)) return;
                }
                int tri = -1;
                if (c->shape.heightGrid->Raycast(localFrom, localDir, best, t, n, tri) &&
                    t < best) {
                    best = t;
                    hit = c;
                    normal = RayShapes::OutOfFrame(world.getBasis(), n);
                    triangle = tri;
                }
                return;
            }
            if (c->shape.grid) {
                const btVector3 localFrom =
                    RayShapes::IntoFrame(world.getBasis(), from - world.getOrigin());
                const btVector3 localDir = RayShapes::IntoFrame(world.getBasis(), dir);
                int tri = -1;
                if (c->shape.grid->Raycast(localFrom, localDir, best, t, n, tri) && t < best) {
                    best = t;
                    hit = c;
                    normal = RayShapes::OutOfFrame(world.getBasis(), n);
                    triangle = tri;
                }
                return;
            }
            SingleHit single;
            btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
            btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(obj), &shape,
                                            world, single);
            if (!single.hasHit()) return;
            t = single.m_closestHitFraction * q.maxDistance;
            if (t >= best) return;
            best = t;
            hit = c;
            normal = single.normal;
            triangle = -1;
            if (c->shape.heightfieldColumns > 0) {
                triangle = TerrainTriangle(c->shape, world, from + dir * t);
            } else if (c->shape.concave && single.index >= 0) {
                triangle = single.index;
            }
        }

        // Our own numbering, row by row along +x, two per cell: the first below the diagonal
        // from the cell's (x + 1, z) corner to its (x, z + 1) corner, the second above it.
        static int TerrainTriangle(const BulletShape& s, const btTransform& world,
                                   const btVector3& p) {
            btVector3 local = world.invXform(p) + s.offset;
            int n = s.heightfieldColumns;
            btScalar cellX = 2 * s.offset.x() / n, cellZ = 2 * s.offset.z() / n;
            btScalar fx = local.x() / cellX, fz = local.z() / cellZ;
            int x = std::clamp(static_cast<int>(std::floor(fx)), 0, n - 1);
            int z = std::clamp(static_cast<int>(std::floor(fz)), 0, n - 1);
            int upper = (fx - x) + (fz - z) > 1 ? 1 : 0;
            return (z * n + x) * 2 + upper;
        }

        // Box of the whole ray, for a cheap first rejection.
        btVector3 rayLo, rayHi;

        // Slab test against an object's box, within the nearest hit so far.
        // The box meets the box of the whole ray.
        bool Near(const btVector3& lo, const btVector3& hi) const {
#if defined(__SSE2__)
            const __m128 apart = _mm_or_ps(_mm_cmpgt_ps(_mm_loadu_ps(lo.m_floats), hi4),
                                           _mm_cmplt_ps(_mm_loadu_ps(hi.m_floats), lo4));
            return (_mm_movemask_ps(apart) & 7) == 0;
#else
            return !(lo.x() > rayHi.x() || hi.x() < rayLo.x() || lo.z() > rayHi.z() ||
                     hi.z() < rayLo.z() || lo.y() > rayHi.y() || hi.y() < rayLo.y());
#endif
        }

        bool Crosses(const btVector3& lo, const btVector3& hi) const {
#if defined(__SSE2__)
            const __m128 l = _mm_loadu_ps(lo.m_floats), h = _mm_loadu_ps(hi.m_floats);
            const __m128 apart = _mm_or_ps(_mm_cmpgt_ps(l, hi4), _mm_cmplt_ps(h, lo4));
            if ((_mm_movemask_ps(apart) & 7) != 0) return false;
            // The loop below axis by axis: (a > b ? b : a) is the entry, (a > b ? a : b) the exit,
            // each taken into the nearest exit and farthest entry as std::min and std::max do (a
            // NaN is passed over). The running entry only grows and the exit only shrinks, so
            // the loop stops at some axis exactly when they end crossed.
            const __m128 a = _mm_mul_ps(_mm_sub_ps(l, from4), inv4);
            const __m128 b = _mm_mul_ps(_mm_sub_ps(h, from4), inv4);
            const __m128 enter = _mm_min_ps(b, a), exit = _mm_max_ps(a, b);
            __m128 t0 = _mm_max_ss(enter, _mm_setzero_ps()),
                   t1 = _mm_min_ss(exit, _mm_set_ss(best));
            t0 = _mm_max_ss(_mm_shuffle_ps(enter, enter, 1), t0);
            t1 = _mm_min_ss(_mm_shuffle_ps(exit, exit, 1), t1);
            t0 = _mm_max_ss(_mm_shuffle_ps(enter, enter, 2), t0);
            t1 = _mm_min_ss(_mm_shuffle_ps(exit, exit, 2), t1);
            return !(_mm_cvtss_f32(t0) > _mm_cvtss_f32(t1));
#else
            if (!Near(lo, hi)) return false;
            btScalar t0 = 0, t1 = best;
            for (int i = 0; i < 3; ++i) {
                btScalar a = (lo[i] - from[i]) * inverseDir[i];
                btScalar b = (hi[i] - from[i]) * inverseDir[i];
                if (a > b) std::swap(a, b);
                t0 = std::max(t0, a);
                t1 = std::min(t1, b);
                if (t0 > t1) return false;
            }
            return true;
#endif
        }

        void Body(const BodyRec& b) {
            if (b.dead || !b.body || (q.ignoreBody && b.rb == q.ignoreBody)) return;
            const btBroadphaseProxy* p = b.body->getBroadphaseHandle();
            if (p && !b.solids.empty() && Crosses(p->m_aabbMin, p->m_aabbMax)) {
                for (ColliderRec* c : b.solids) {
                    if (!Eligible(c)) continue;
                    const btTransform& world = RayWorld(*c, b, pose);
                    if (c->rayShape && c->rayShape == c->shape.shape.get()) {
                        ConsiderBox(c, world);
                    } else if (LayerWanted(c)) {
                        Consider(c, b.body.get(), world);
                    }
                }
            }
            for (ColliderRec* c : b.attached) {
                if (!c->object || !Wanted(c)) continue;
                const btBroadphaseProxy* ap = c->object->getBroadphaseHandle();
                if (ap && Crosses(ap->m_aabbMin, ap->m_aabbMax)) {
                    Consider(c, c->object.get(), c->object->getWorldTransform());
                }
            }
        }
    };

    // A body's solid child in the world, worked out once per pose.
    static const btTransform& RayWorld(ColliderRec& c, const BodyRec& b, uint64_t pose) {
        if (c.rayPose != pose) {
            c.rayWorld = b.body->getWorldTransform() * c.local;
            c.rayPose = pose;
            const btCollisionShape* shape = c.shape.shape.get();
            c.rayShape = nullptr;
            if (shape && !c.shape.concave && shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                c.rayShape = shape;
                c.rayHalf = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            }
        }
        return c.rayWorld;
    }

    // Fills rayReach for rays from `origin` no longer than `reach`.
    void GatherReach(const btVector3& origin, btScalar reach) {
        RayReach& r = rayReach;
        r.origin = origin;
        r.reach = reach;
        r.pose = poseCount;
        r.bodies.clear();
        // Wider than the reach by a margin: a ray's far end is rounded, and its direction may
        // be a little longer than a unit.
        const btScalar pad = reach * btScalar(1.001) + btScalar(0.5);
        const btVector3 lo = origin - btVector3(pad, pad, pad),
                        hi = origin + btVector3(pad, pad, pad);
        ForBodiesNear(lo, hi, [&r](uint32_t i) { r.bodies.push_back(i); });
        staticGrid.Gather(lo, hi, r.statics);
        r.gridVersion = staticGrid.version();
    }

    // f(i) for every body of rayBodies whose box meets the box from `lo` to `hi`, in the bodies'
    // order: the box tests are those of BroadRay::Near(), four bodies at a time.
    template <class F>
    void ForBodiesNear(const btVector3& lo, const btVector3& hi, F&& f) const {
        const size_t n = rayBodies.size();
#if defined(__SSE2__)
        const __m128 loX = _mm_set1_ps(lo.x()), loY = _mm_set1_ps(lo.y()),
                     loZ = _mm_set1_ps(lo.z());
        const __m128 hiX = _mm_set1_ps(hi.x()), hiY = _mm_set1_ps(hi.y()),
                     hiZ = _mm_set1_ps(hi.z());
        for (size_t first = 0; first < n; first += 4) {
            const float* g = &rayBoxes[first / 4 * 24];
            __m128 apart = _mm_or_ps(_mm_cmpgt_ps(_mm_loadu_ps(g), hiX),
                                     _mm_cmplt_ps(_mm_loadu_ps(g + 12), loX));
            apart = _mm_or_ps(apart, _mm_or_ps(_mm_cmpgt_ps(_mm_loadu_ps(g + 8), hiZ),
                                               _mm_cmplt_ps(_mm_loadu_ps(g + 20), loZ)));
            apart = _mm_or_ps(apart, _mm_or_ps(_mm_cmpgt_ps(_mm_loadu_ps(g + 4), hiY),
                                               _mm_cmplt_ps(_mm_loadu_ps(g + 16), loY)));
            unsigned near = ~static_cast<unsigned>(_mm_movemask_ps(apart)) & 0xFu;
            if (n - first < 4) near &= (1u << (n - first)) - 1;  // the last group's empty lanes
            while (near != 0) {
                const int lane = __builtin_ctz(near);
                near &= near - 1;
                f(static_cast<uint32_t>(first + lane));
            }
        }
#else
        for (uint32_t i = 0; i < n; ++i) {
            const RayBody& r = rayBodies[i];
            if (!(r.lo.x() > hi.x() || r.hi.x() < lo.x() || r.lo.z() > hi.z() ||
                  r.hi.z() < lo.z() || r.lo.y() > hi.y() || r.hi.y() < lo.y())) {
                f(i);
            }
        }
#endif
    }

    // BroadRay::Body() for every body whose box meets the ray's box, in the bodies' order.
    void NearBodies(BroadRay& ray) const {
        ForBodiesNear(ray.rayLo, ray.rayHi, [&](uint32_t i) { ray.Body(*rayBodies[i].body); });
    }

    // BroadRay::Body() for the bodies NearBodies() would try, from the neighbours of a short
    // ray: those whose boxes meet its box are among the neighbours of any box holding it. False
    // for a longer ray; when true, rayNeighbours.statics is a reach that holds the ray.
    bool NeighbourBodies(BroadRay& ray) {
        const btVector3 &lo = ray.rayLo, &hi = ray.rayHi;
        if (!(hi.x() - lo.x() <= kShortRay && hi.y() - lo.y() <= kShortRay &&
              hi.z() - lo.z() <= kShortRay)) {
            return false;  // long, or not finite
        }
        RayNeighbours& nb = rayNeighbours;
        if (nb.pose != poseCount || nb.gridVersion != staticGrid.version() || lo.x() < nb.lo.x() ||
            lo.y() < nb.lo.y() || lo.z() < nb.lo.z() || hi.x() > nb.hi.x() || hi.y() > nb.hi.y() ||
            hi.z() > nb.hi.z()) {
            const btVector3 pad(kNeighbourhood, kNeighbourhood, kNeighbourhood);
            nb.lo = lo - pad;
            nb.hi = hi + pad;
            nb.pose = poseCount;
            ++nb.stamp;
            nb.bodies.clear();
            ForBodiesNear(nb.lo, nb.hi, [&nb](uint32_t i) { nb.bodies.push_back(i); });
            staticGrid.Gather(nb.lo, nb.hi, nb.statics);
            nb.gridVersion = staticGrid.version();
        }
        for (uint32_t i : nb.bodies) {
            const RayBody& r = rayBodies[i];
            if (ray.Near(r.lo, r.hi)) ray.Body(*r.body);
        }
        ray.neighbours = &nb;
        ray.neighbourGround = &neighbourGround;
        return true;
    }

    bool Raycast(const RaycastQuery& q, RaycastHit& hit) {
        if (structureDirty) Restructure();
        // A ray of a fixed step is not asked again at the same pose: the physics step that ends
        // the fixed step moves the bodies before the next ray (a car's slipstream rays, a
        // wheel's suspension ray). Such rays neither look for an answer nor keep theirs.
        const Time::State& clock = Time::state();
        const bool memo = !clock.inFixedStep;
        // A frame's rays are asked again by the next frame, when it runs no fixed step. When the
        // next step is due well within a frame's time, the next frame surely runs it: then the
        // answers are looked up (the frame before may have kept them) but not kept.
        const bool keep =
            memo && !(clock.fixedTime + clock.fixedDeltaTime - clock.time <= 0.9 * clock.deltaTime);
        uint32_t slot = 0;
        if (memo) {
            rayMemo.Follow(poseCount, staticGrid.version());
            if (rayMemo.entries.empty()) {
                // Nothing kept (every slot is free): the slot is the first tried.
                if (keep) slot = RayMemo::Slot(q);
            } else if (const RayMemo::Entry* known = rayMemo.Find(q, slot)) {
                if (!known->hit) return false;
                const btVector3 normal(known->normal[0], known->normal[1], known->normal[2]);
                Answer(q, *known->hit, known->distance, normal, known->triangle, hit);
                return true;
            }
        }
        const uint32_t seenBegin = static_cast<uint32_t>(rayMemo.seen.size());
        BroadRay ray(q, poseCount);
        if (keep) ray.seen = &rayMemo.seen;
        if (rayBodiesPose != poseCount) {
            // The bodies' boxes side by side: most rays pass far from most cars, and a box test
            // on packed data costs less than reaching into every body.
            rayBodies.clear();
            for (const auto& b : bodies) {
                if (b->dead || !b->body) continue;
                btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
                if (const btBroadphaseProxy* p = b->body->getBroadphaseHandle()) {
                    lo = p->m_aabbMin;
                    hi = p->m_aabbMax;
                }
                for (ColliderRec* c : b->attached) {
                    if (!c->object) continue;
                    if (const btBroadphaseProxy* p = c->object->getBroadphaseHandle()) {
                        lo.setMin(p->m_aabbMin);
                        hi.setMax(p->m_aabbMax);
                    }
                }
                rayBodies.push_back({lo, hi, b.get()});
            }
            // Empty lanes hold an inside-out box, which meets nothing.
            rayBoxes.assign((rayBodies.size() + 3) / 4 * 24, BT_LARGE_FLOAT);
            for (size_t i = rayBodies.size(); i < (rayBodies.size() + 3) / 4 * 4; ++i) {
                for (int a = 0; a < 3; ++a)
                    rayBoxes[i / 4 * 24 + 12 + a * 4 + i % 4] = -BT_LARGE_FLOAT;
            }
            for (size_t i = 0; i < rayBodies.size(); ++i) {
                float* group = &rayBoxes[i / 4 * 24] + i % 4;
                for (int a = 0; a < 3; ++a) {
                    group[a * 4] = rayBodies[i].lo[a];
                    group[12 + a * 4] = rayBodies[i].hi[a];
                }
            }
            rayBodiesPose = poseCount;
        }
        // Only what lies within reach of the origin can meet the ray: the same bodies and
        // entries in the same order as a full pass, less those that it would pass by.
        // Gathered at the second ray from one origin, as most origins cast a single short ray
        // (a wheel's); at the first when the ray is long, as a car's sensors and slipstream
        // cast several from one point, the longest first.
        const StaticRayGrid::Reach* statics = nullptr;
        if (((lastRayPose == poseCount && lastRayOrigin == ray.from) ||
             q.maxDistance >= kRayReach) &&
            std::isfinite(ray.from.x() + ray.from.y() + ray.from.z()) &&
            std::isfinite(q.maxDistance)) {
            const bool sameReach = rayReach.pose == poseCount && rayReach.origin == ray.from &&
                                   q.maxDistance <= rayReach.reach &&
                                   rayReach.gridVersion == staticGrid.version();
            if (!sameReach) GatherReach(ray.from, std::max(btScalar(q.maxDistance), kRayReach));
            statics = &rayReach.statics;
            ray.reach = rayReach.reach;
            ray.ground = &rayGround;
        }
        lastRayOrigin = ray.from;
        lastRayPose = poseCount;
        if (statics) {
            for (uint32_t i : rayReach.bodies) {
                const RayBody& r = rayBodies[i];
                if (ray.Near(r.lo, r.hi)) ray.Body(*r.body);
            }
        } else if (NeighbourBodies(ray)) {
            statics = &rayNeighbours.statics;
        } else {
            NearBodies(ray);
        }
        staticGrid.Cast(
            ray.from, ray.dir, ray.best,
            [&ray](void* data, const btVector3& lo, const btVector3& hi) {
                auto* c = static_cast<ColliderRec*>(data);
                // The box first: it is at hand, and most entries lie off the ray.
                if (ray.Crosses(lo, hi) && c->object && ray.Wanted(c))
                    ray.Consider(c, c->object.get(), c->object->getWorldTransform());
            },
            statics, &ray.rayLo, &ray.rayHi);
        // The grid rebuilds itself at the first ray after a change, and the answers kept
        // before hold for the version they were given at.
        if (keep) {
            if (rayMemo.gridVersion != staticGrid.version()) {
                rayMemo.seen.resize(seenBegin);
                rayMemo.Follow(poseCount, staticGrid.version());
            } else {
                rayMemo.Keep(q, slot, ray.hit, ray.best, ray.normal, ray.triangle, seenBegin);
            }
        }
        if (!ray.hit) return false;
        Answer(q, *ray.hit, ray.best, ray.normal, ray.triangle, hit);
        return true;
    }

    static void Answer(const RaycastQuery& q, ColliderRec& c, btScalar distance,
                       const btVector3& normal, int triangle, RaycastHit& hit) {
        hit.collider = c.collider;
        hit.rigidbody = c.owner ? c.owner->rb : nullptr;
        hit.transform = c.owner ? c.owner->rb->transform() : c.collider->transform();
        hit.distance = distance;
        hit.point = q.origin + q.direction * distance;
        hit.normal = FromBt(normal.fuzzyZero() ? btVector3(0, 1, 0) : normal.normalized());
        hit.triangleIndex = triangle;
    }
};

BulletPhysicsSystem::BulletPhysicsSystem() : impl_(std::make_unique<Impl>()) {
    gCompoundChildShapePairCallback = &ShapePairAllowed;
    gCompoundCompoundChildShapePairCallback = &ShapePairAllowed;
    Physics::SetWorld(this);
}

BulletPhysicsSystem::~BulletPhysicsSystem() {
    if (Physics::world() == this) Physics::SetWorld(nullptr);
    impl_.reset();
}

void BulletPhysicsSystem::OnSceneLoaded(Scene& scene) {
    for (GameObject* go : scene.AllObjectsInHierarchyOrder()) {
        if (!go->activeInHierarchy()) continue;
        for (auto& c : go->components()) {
            if (!c->enabled() || c->destroyPending() || !c->awoken()) continue;
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) impl_->AddBody(rb);
            if (auto* col = dynamic_cast<Collider*>(c.get())) impl_->AddCollider(col);
            if (auto* w = dynamic_cast<WheelCollider*>(c.get())) impl_->AddWheel(w);
        }
    }
}

void BulletPhysicsSystem::OnSceneUnloading(Scene&) {
    impl_->Clear();
}

void BulletPhysicsSystem::FixedStep(Scene&, float dt) {
    Step(dt);
}

void BulletPhysicsSystem::Step(float dt) {
    impl_->Step(dt);
    impl_->ReportContacts();
}

void BulletPhysicsSystem::Add(Rigidbody* body) {
    impl_->AddBody(body);
}
void BulletPhysicsSystem::Remove(Rigidbody* body) {
    impl_->RemoveBody(body);
}
void BulletPhysicsSystem::Add(Collider* collider) {
    impl_->AddCollider(collider);
}
void BulletPhysicsSystem::Remove(Collider* collider) {
    impl_->RemoveCollider(collider);
}
void BulletPhysicsSystem::Add(WheelCollider* wheel) {
    impl_->AddWheel(wheel);
}
void BulletPhysicsSystem::Remove(WheelCollider* wheel) {
    impl_->RemoveWheel(wheel);
}

bool BulletPhysicsSystem::Raycast(const RaycastQuery& query, RaycastHit& hit) {
    return impl_->Raycast(query, hit);
}

int BulletPhysicsSystem::bodyCount() const {
    int n = 0;
    for (auto& b : impl_->bodies) n += b->dead ? 0 : 1;
    return n;
}

int BulletPhysicsSystem::colliderCount() const {
    int n = 0;
    for (auto& c : impl_->colliders) n += c->dead ? 0 : 1;
    return n;
}

}  // namespace paddock
