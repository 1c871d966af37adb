#pragma once
// Watching a replay in the window: the recorded frames run at the pace of the wall clock times
// the chosen speed, but always with their recorded times, so what is seen is the race as it
// was. The viewer's keys never reach the race:
//   Space / P  pause and go on          .  one frame on (paused)
//   Up / Down  twice / half as fast      1  normal speed
//   C          the next camera           N / B  the next / previous car
//   F3         the computer driver's view on / off
//   H          this help on / off
#include <chrono>
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"

namespace paddock {

class Engine;
class InputSystem;
class RenderSystem;
class ReplayPlayer;

class ReplayViewer {
  public:
    static constexpr double kMinSpeed = 1.0 / 16, kMaxSpeed = 64;

    /// `speed` the starting speed; `render` may be null (no help then).
    ReplayViewer(Engine& engine, ReplayPlayer& player, InputSystem& input, RenderSystem* render,
                 double speed);
    ~ReplayViewer();

    /// Runs the next recorded frame once the clock has come to it; false when the window was
    /// closed first.
    bool Step();

    double speed() const { return speed_; }
    bool paused() const { return paused_; }

  private:
    void Take(std::vector<InputEvent>& events);
    void Key(KeyCode key);
    void FollowCar(int offset);
    void ShowHelp();

    Engine& engine_;
    ReplayPlayer& player_;
    InputSystem& input_;
    RenderSystem* render_;
    double speed_;
    bool paused_ = false;
    bool stepOnce_ = false;
    bool help_ = true;
    int car_ = 0;
    double budget_ = 0;  // (s) game time the clock allows before the next frame
    std::chrono::steady_clock::time_point last_;
};

}  // namespace paddock
