/*
 * Keeps the scene's gravity and the installed world, and turns ray cast arguments into a checked
 * query for that world. Layer collision edits pass through to LayerMask.
 */
#include "platform/physics/Physics.h"

#include <cmath>

#include "platform/LayerMask.h"
#include "platform/physics/IPhysicsWorld.h"

namespace paddock {

namespace {
Vector3 g_gravity{0, -9.81f, 0};
// Not owned: SetWorld swaps the pointer without deleting the old world or adding components that
// are already enabled.
IPhysicsWorld* g_world = nullptr;
}  // namespace

bool Physics::queriesHitTriggers = false;

Vector3 Physics::gravity() {
    return g_gravity;
}
void Physics::SetGravity(Vector3 g) {
    g_gravity = g;
}
IPhysicsWorld* Physics::world() {
    return g_world;
}
void Physics::SetWorld(IPhysicsWorld* world) {
    g_world = world;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    // Cleared first, so a rejected ray leaves no result from an earlier cast.
    hit = RaycastHit{};
    float len = direction.magnitude();
    bool finite = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z) &&
                  std::isfinite(len);
    // The negated comparisons also reject NaN. An infinite maxDistance passes and is cut below.
    if (!g_world || !finite || !(len > 1e-9f) || !(maxDistance > 0) || std::isnan(maxDistance))
        return false;
    RaycastQuery q;
    q.origin = origin;
    // Made unit length so that maxDistance is in metres whatever vector came in: (0, 0, 5) with
    // maxDistance 10 reaches 10 m, not 50.
    q.direction = direction / len;
    // An endless ray is cut at a distance no track comes near.
    q.maxDistance = std::isfinite(maxDistance) ? maxDistance : 1.0e6f;
    q.layerMask = static_cast<uint32_t>(layerMask);
    // An explicit Collide or Ignore overrides the global flag, which counts for UseGlobal alone.
    q.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                    (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    return g_world->Raycast(q, hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Inverted because the layer matrix stores which pairs collide, not which are ignored.
    LayerMask::SetCollides(layer1, layer2, !ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !LayerMask::Collides(layer1, layer2);
}

}  // namespace paddock
