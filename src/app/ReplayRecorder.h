#pragma once
// Records a race into a replay as it runs: added to the engine after the input system, it keeps
// each frame's time and what the player's hands gave the race that frame, and checks of the
// racers' state every kCheckEvery frames.
#include "app/RaceStateDigest.h"
#include "app/ReplayFile.h"
#include "engine/core/EngineSystem.h"

namespace paddock {

class ReplayRecorder : public EngineSystem {
  public:
    static constexpr uint64_t kCheckEvery = 60;

    /// `header` holds everything but the frames and the checks.
    explicit ReplayRecorder(ReplayFile header);

    void BeginFrame(Scene& scene) override;
    void FixedStep(Scene& scene, float dt) override;

    /// The replay so far, closed with a last check.
    ReplayFile Finish() const;

  private:
    ReplayFile file_;
    RaceStateDigest digest_;
    uint64_t frames_ = 0;
};

}  // namespace paddock
