#pragma once
// Watches the player's car through the race and writes its telemetry: a lap opens at the start
// signal and at every change of the lap counter, and the last one closes at the finish.
// Read-only: it reads the car and its referee and changes neither.
#include "hud/Telemetry.h"

namespace paddock {

class GameObject;

class TelemetryRecorder {
  public:
    /// One frame of the player's car; `car` may be null while the car is not found yet.
    void Update(GameObject* car);

    const Telemetry& telemetry() const { return telemetry_; }
    /// True once the player finished or was knocked out: nothing more is recorded.
    bool done() const { return done_; }

  private:
    Telemetry telemetry_;
    int lap_ = 0;
    bool done_ = false;
};

}  // namespace paddock
