#pragma once
// One fixed step of the world: follow the scene, take in the velocities game code set, run the
// wheels, apply the collected forces, step Bullet once by exactly dt (no sub-steps, no
// interpolation), then damp and write the poses and velocities back.
#include <vector>

#include "engine/bullet/BulletWorld.h"
#include "engine/bullet/SceneFollower.h"

namespace paddock {

class WorldStepper {
  public:
    WorldStepper(BulletWorld& world, SceneFollower& follower) : w_(world), follower_(follower) {}

    /// Nothing happens for a step that is not longer than zero.
    void Step(float dt);

  private:
    void ApplyForces(BodyRecord& b);
    void WriteBack(BodyRecord& b, float dt);

    BulletWorld& w_;
    SceneFollower& follower_;
    std::vector<WheelCollider*> liveWheels_;  // one body's working wheels, reused each step
};

}  // namespace paddock
