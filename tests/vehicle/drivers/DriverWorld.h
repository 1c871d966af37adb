#pragma once
// A Bullet world for the drivers: static boxes as walls and parked cars, and a sensing car at
// the origin looking along +z. One frame is one physics step.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "platform/GameObject.h"
#include "platform/Quaternion.h"
#include "platform/Scene.h"
#include "platform/Vector3.h"

namespace paddock::test {

class DriverWorld {
  public:
    DriverWorld();
    ~DriverWorld();

    Engine& engine() { return engine_; }
    Scene& scene() { return *engine_.scene(); }

    /// A static box centred at `center`, on the named layer.
    GameObject* AddBox(const std::string& name, Vector3 center, Vector3 size,
                       Quaternion rotation = Quaternion::identity(),
                       const std::string& layer = "Default");
    /// A thin post whose face, turned toward the origin's ray at `angle` degrees right of +z,
    /// lies `distance` metres out along that ray at the height of the sensors.
    GameObject* AddPostOnRay(float angle, float distance, const std::string& layer = "Default");
    /// A car-sized kinematic body with the car's low collider box, origin at `position`.
    GameObject* AddCarBody(const std::string& name, Vector3 position,
                           Quaternion rotation = Quaternion::identity());

    /// Frames of one physics step each.
    void Steps(int steps) { engine_.RunFrames(steps); }

  private:
    Engine engine_;
};

/// Height of the sensor rays above a car's origin with the default `rayHeight`.
constexpr float kRayHeight = 0.5f;

}  // namespace paddock::test
