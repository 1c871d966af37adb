#pragma once
// Records a race into a replay as it runs: added to the engine after the input system, it keeps
// each frame's time and what the player's hands gave the race that frame (the on-screen driving
// buttons held and the race screen's buttons clicked included), and checks of the
// racers' state every kCheckEvery frames.
#include <memory>

#include "app/ClickedButtons.h"
#include "app/RaceStateDigest.h"
#include "app/ReplayFile.h"
#include "app/TouchButtons.h"
#include "engine/core/EngineSystem.h"

namespace paddock {

class ReplayRecorder : public EngineSystem {
  public:
    static constexpr uint64_t kCheckEvery = 60;

    /// `header` holds everything but the frames and the checks.
    explicit ReplayRecorder(ReplayFile header);

    void BeginFrame(Scene& scene) override;
    void FixedStep(Scene& scene, float dt) override;

    /// The replay so far, closed with a last check of the racers after its last frame.
    ReplayFile Finish() const;
    uint64_t frames() const { return frames_; }

  private:
    ReplayFile file_;
    ReplayFile::Frame scratch_;  // this frame's sample; copied only when it starts a new run
    TouchButtons touch_;
    std::unique_ptr<ClickedButtons> clicks_;  // not copied: its listeners are its own
    RaceStateDigest digest_;
    uint64_t frames_ = 0;
    uint64_t sampledDigest_ = 0;  // the digest when the last frame was sampled
};

}  // namespace paddock
