#pragma once
// What the fast ray path keeps between rays, in one place. A race asks about 300 rays a moment
// (a car's four wheel probes each step; its three slipstream rays each step and nine sensor
// rays each frame, all from one point), and most of the work of one ray is what the rays before
// it found: the bodies' boxes, what lies within reach of an origin or around a car's wheels,
// the highest ground beneath them, or the very same question asked a frame before.
//
// Invalidation: every part is worked out from the world as it stands at one pose count
// (BulletWorld::poseCount, moved on by every step, placement or rebuild that may move a body in
// Bullet) and, where it reads static colliders, one version of the static ray grid (moved on by
// every static collider added, removed or moved, and by every rebuild of the grid). A part keeps
// the pose count and grid version it was made at, and is used only while both still hold; a ground
// keeps the pose, its height field and the reach or neighbours' box it lies under, and a body's
// child keeps its placement for the pose in its own record (ColliderRecord::RayPlacement). The one
// thing game code may change between two poses without moving either is a collider's layer: the
// kept answers record every layer their ray read and are dropped when one differs; the other parts
// list colliders by place only, and the ray reads their layers as it goes. How cars cast their rays
// only decides what is worth gathering, never what a ray answers: ReferenceRayQuery answers every
// ray with none of this, and the tests hold the two to the same bits.
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/bullet/BodyRecord.h"
#include "engine/bullet/ColliderRecord.h"
#include "engine/bullet/FourBoxes.h"
#include "engine/bullet/RayQueryCounts.h"
#include "engine/bullet/StaticRayGrid.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/IPhysicsWorld.h"

namespace paddock {

class RayQueryCache {
  public:
    // (m) the longest side of a ray's box that gathers neighbours, and how far around it they
    // are gathered: past a car's wheelbase and track from any of its wheels.
    static constexpr btScalar kShortRay = 2;
    static constexpr btScalar kNeighbourhood = 4;
    // (m) the longest of a car's sensor rays after its first, straight ahead one; a longer ray
    // gathers its own, and the smaller the reach the fewer things near it.
    static constexpr btScalar kRayReach = 10;

    /// Whether a ray looks for a kept answer, and whether it keeps its own. A ray of a fixed
    /// step is not asked again at the same pose: the physics step that ends the fixed step
    /// moves the bodies before the next ray (a car's slipstream rays, a wheel's suspension
    /// ray), so such rays do neither. A frame's rays are asked again by the next frame when it
    /// runs no fixed step; when the next step is due well within a frame's time the next frame
    /// surely runs it, and then the answers are looked up (the frame before may have kept
    /// them) but not kept.
    struct AnswerUse {
        bool look = false;
        bool keep = false;
    };
    static AnswerUse UseFor(const Time::State& clock) {
        AnswerUse use;
        use.look = !clock.inFixedStep;
        use.keep = use.look &&
                   !(clock.fixedTime + clock.fixedDeltaTime - clock.time <= 0.9 * clock.deltaTime);
        return use;
    }

    /// A layer a ray read, with the collider it belongs to.
    struct Seen {
        const ColliderRecord* collider;
        int layer;
    };

    /// The answers of the rays cast since the bodies last moved: the same query (the same bits
    /// in every field) gets the same answer while every layer the first cast read is still the
    /// same. The pose count or the grid's version moving on empties it.
    class Answers {
      public:
        struct Entry {
            RaycastQuery q;
            ColliderRecord* hit;  // null: a miss
            btScalar distance;
            btScalar normal[3];
            int triangle;
            uint32_t seenBegin, seenEnd;  // into `seen`
        };
        // A moment of a race asks about 300 rays (13 per car and frame, 3 per car and step).
        static constexpr uint32_t kSlots = 1024;  // a power of two, at least twice kEntries
        static constexpr size_t kEntries = 384;   // beyond this many answers, no more are kept
        static constexpr size_t kSeen = 1536;     // nor beyond this many layers seen

        static uint32_t Bits(float f) {
            uint32_t u;
            std::memcpy(&u, &f, sizeof u);
            return u;
        }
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
        /// Forgets every answer unless they were all given at this pose and grid version.
        void Follow(uint64_t poseNow, uint32_t versionNow) {
            if (pose == poseNow && gridVersion == versionNow) return;
            pose = poseNow;
            gridVersion = versionNow;
            if (entries.empty()) return;
            entries.clear();
            seen.clear();
            std::fill(slots.begin(), slots.end(), 0);
        }
        /// The answer to `q` that still holds, or null; `slot` is then where a new one goes.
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
        /// Keeps an answer whose layers are the entries of `seen` from `seenBegin` on.
        void Keep(const RaycastQuery& q, uint32_t slot, ColliderRecord* hit, btScalar distance,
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

        std::vector<Entry> entries;
        std::vector<Seen> seen;  // every layer the kept answers' rays read
        std::vector<uint16_t> slots = std::vector<uint16_t>(kSlots, 0);  // entry index + 1
        uint64_t pose = ~0ull;
        uint32_t gridVersion = 0;
    };

    /// (m) how much wider than its compound a body's box is taken, as Bullet widens its own:
    /// the shapes' tests and the box's corners round apart.
    static constexpr btScalar kBodyBoxPad = btScalar(0.02);

    /// A body's box and its attached objects' boxes, and the box of its solid colliders alone,
    /// as they stand at `bodiesPose`.
    struct Body {
        btVector3 lo, hi;
        BodyRecord* body;
        btVector3 solidLo, solidHi;
    };

    /// What lies within reach of a ray origin, for the rays after the first from the same
    /// point (a car's sensors cast nine from one point each frame): the bodies whose boxes come
    /// near it and the static entries.
    struct Reach {
        btVector3 origin{0, 0, 0};
        btScalar reach = -1;  // negative: not gathered
        uint64_t pose = ~0ull;
        uint32_t gridVersion = 0;
        std::vector<uint32_t> bodies;  // into `bodies`
        StaticRayGrid::Reach statics;
    };

    /// The bodies and static entries whose boxes meet a box around the last short ray that
    /// found none kept for it: a car's four wheel rays (straight down, or along its -up) come
    /// one after another from around the car, and each takes what is near it from here instead
    /// of testing every body and walking the grid's cells.
    struct Neighbours {
        btVector3 lo{0, 0, 0}, hi{0, 0, 0};
        uint64_t pose = ~0ull;
        uint64_t stamp = 0;            // counts the boxes gathered
        std::vector<uint32_t> bodies;  // into `bodies`, in their order
        StaticRayGrid::Reach statics;
        uint32_t gridVersion = 0;
    };

    /// The highest ground of a height field under a reach or a neighbours' box: a ray that
    /// passes over it misses the field.
    struct Ground {
        const ColliderRecord* collider = nullptr;
        uint64_t pose = ~0ull;
        btScalar reach = -1;
        btVector3 from{0, 0, 0};  // the origin in the field's own frame
        uint64_t neighbours = 0;  // or the stamp of the neighbours' box it lies under
        float highest = 0;
    };

    /// The bodies' boxes at `pose`, side by side.
    void FollowBodies(const std::vector<std::unique_ptr<BodyRecord>>& all, uint64_t pose);
    /// Fills `reach` for rays from `origin` no longer than `length`.
    void GatherReach(const btVector3& origin, btScalar length, uint64_t pose, StaticRayGrid& grid);
    /// Makes `neighbours` hold the short ray whose box runs from `lo` to `hi`, gathering them
    /// again unless they already do at this pose and grid version.
    void FollowNeighbours(const btVector3& lo, const btVector3& hi, uint64_t pose,
                          StaticRayGrid& grid);
    /// f(i) for every body of `bodies` whose box meets the box from `lo` to `hi`, in order.
    template <class F>
    void ForBodiesNear(const btVector3& lo, const btVector3& hi, F&& f) const {
        bodyBoxes.ForEachMeeting(lo, hi, f);
    }
    /// A body's solid child in the world, worked out once per pose.
    static const btTransform& Placement(ColliderRecord& c, const BodyRecord& b, uint64_t pose) {
        ColliderRecord::RayPlacement& r = c.ray;
        if (r.pose != pose) {
            r.world = b.body->getWorldTransform() * c.local;
            r.pose = pose;
            const btCollisionShape* shape = c.shape.shape.get();
            r.box = nullptr;
            if (shape && !c.shape.concave && shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                r.box = shape;
                r.half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            }
        }
        return r.world;
    }

    Answers answers;
    std::vector<Body> bodies;
    FourBoxes bodyBoxes;  // the same boxes four at a time
    uint64_t bodiesPose = ~0ull;
    Reach reach;
    Neighbours neighbours;
    Ground reachGround, neighbourGround;
    // The origin of the last ray and its pose: the second ray from one point gathers a reach.
    btVector3 lastOrigin{0, 0, 0};
    uint64_t lastOriginPose = ~0ull;
    RayQueryCounts counts;
};

}  // namespace paddock
