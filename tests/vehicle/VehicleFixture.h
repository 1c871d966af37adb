#pragma once
// A flat test ground in a real Bullet world, and cars made from the shipped templates. The
// frame time is one physics step, so one frame is one FixedUpdate and one world step.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/Car_Controller.h"

namespace paddock::test {

constexpr float kMphPerMps = 2.237f;

class DriveWorld {
  public:
    /// A flat ground of `width` × `length` metres at y = 0, starting 50 m behind the origin
    /// and running along +z.
    explicit DriveWorld(float width = 200, float length = 3500);
    ~DriveWorld();

    Engine& engine() { return engine_; }
    Scene& scene() { return *engine_.scene(); }

    /// A static box (kerbs, walls) with its centre at `center`.
    GameObject* AddBox(const std::string& name, Vector3 center, Vector3 size,
                       Quaternion rotation = Quaternion::identity());

    /// A copy of a car template at `position`, its fields changed by `tweak` before it wakes.
    /// Its driver components are switched off: the test writes the inputs.
    Car_Controller* SpawnCar(const std::string& resource, Vector3 position,
                             const std::function<void(GameObject&, Car_Controller&)>& tweak = {},
                             Quaternion rotation = Quaternion::identity());

    /// Runs physics steps (one frame each).
    void Steps(int steps) { engine_.RunFrames(steps); }
    void Seconds(float seconds) { Steps(static_cast<int>(seconds / 0.02f + 0.5f)); }
    /// Steps until `done` holds or `maxSeconds` pass; the seconds it took, or -1.
    float StepUntil(const std::function<bool()>& done, float maxSeconds);

  private:
    Engine engine_;
};

/// Speed of the car's body (m/s).
float SpeedOf(Car_Controller& car);
/// Body velocity in the car's axes (m/s).
Vector3 LocalVelocity(Car_Controller& car);
/// Puts the car to `mps` along its own forward axis, wheels rolling with it.
void Launch(Car_Controller& car, float mps);

/// Runs one FixedUpdate of the car on its own (no world step) and returns the body force it
/// collected, then clears it so the world never applies it.
Vector3 ForcesOfOneStep(Car_Controller& car);
/// The part of ForcesOfOneStep along the car's forward axis (N).
float ForwardPushOfOneStep(Car_Controller& car);

}  // namespace paddock::test
