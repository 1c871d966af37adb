#pragma once
// The race screen's way out to another scene: the loading screen with its progress bar while
// the scene loads, and the fades of the full-screen curtain.
#include <string>

#include "platform/Routine.h"

namespace paddock {

class RaceUI;

class ScreenTransitions {
  public:
    explicit ScreenTransitions(RaceUI& ui) : ui_(ui) {}

    /// Shows the loading screen and loads `level` behind it, counting frames, not game time:
    /// the load goes on while the race is paused.
    Routine DisplayLoadingScreen(std::string level);
    /// Clears the curtain from opaque at `speed` (opacity per second of game time).
    Routine ScreenFadeOut(float speed);
    /// Closes the curtain at `speed`, then loads the race screen's menu scene.
    Routine ScreenFadeIn(float speed);

  private:
    RaceUI& ui_;
};

}  // namespace paddock
