#pragma once
// The world follows the scene at the start of each step: a new layer matrix or gravity, the
// records added or gone, static colliders edited or moved by game code, bodies whose colliders
// changed (rebuilt, keeping their motion) and bodies teleported or moved kinematically.
#include "engine/bullet/BulletWorld.h"

namespace paddock {

class SceneFollower {
  public:
    explicit SceneFollower(BulletWorld& world) : w_(world) {}

    void Follow();

  private:
    /// A body's collider changed its layer, its shape, or its place on the body.
    bool ColliderMoved(ColliderRecord& c);

    BulletWorld& w_;
};

}  // namespace paddock
