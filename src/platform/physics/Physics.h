#pragma once
// Scene-wide physics: gravity, ray casts, and the installed simulation backend.
#include <cstdint>

#include "platform/Mathf.h"
#include "platform/Vector3.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace paddock {

class IPhysicsWorld;

class Physics {
  public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    /// Every layer except "Ignore Raycast".
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    /// Whether ray casts report trigger volumes by default. Off: checkpoints and finish lines
    /// must not look like obstacles to the cars' sensors.
    static bool queriesHitTriggers;

    /// Nearest collider along the ray within `maxDistance`, on a layer in `layerMask`.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Layer matrix edits; the world follows them on its next step.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static IPhysicsWorld* world();
    /// Installed by the backend; null uninstalls.
    static void SetWorld(IPhysicsWorld* world);
};

}  // namespace paddock
