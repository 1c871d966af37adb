#pragma once
// Plays a replay's frames back: gives each frame its recorded time (NextDelta) and, added to
// the engine after the input system, makes the race read the recorded hands for it. It checks
// the racers' state against the recording's and says where the two first part.
#include <memory>
#include <string>

#include "app/ClickedButtons.h"
#include "app/RaceStateDigest.h"
#include "app/ReplayFile.h"
#include "app/TouchButtons.h"
#include "engine/core/EngineSystem.h"

namespace paddock {

class ReplayPlayer : public EngineSystem {
  public:
    explicit ReplayPlayer(ReplayFile file);
    ~ReplayPlayer() override;

    /// The time of the frame to run next; past the recording's end, that of its last frame.
    float NextDelta() const;
    uint64_t framesPlayed() const { return played_; }
    uint64_t frameCount() const { return total_; }

    void BeginFrame(Scene& scene) override;
    void FixedStep(Scene& scene, float dt) override;
    void EndFrame(Scene& scene) override;

    /// Compares the end; true when the playback matched its recording all the way.
    bool Finish();
    bool diverged() const { return !divergence_.empty(); }
    /// Where and how the playback parted from its recording; empty while it has not.
    const std::string& divergence() const { return divergence_; }

  private:
    void Diverge(const std::string& why);
    /// The last check against the racers as they stand after the recording's last frame.
    void CompareEnd();

    ReplayFile file_;
    TouchButtons touch_;  // the recording's buttons
    std::unique_ptr<ClickedButtons> clicks_;
    RaceStateDigest digest_;
    uint64_t total_ = 0;
    uint64_t played_ = 0;
    size_t run_ = 0;      // the run the next frame is in
    uint32_t inRun_ = 0;  // frames of it already played
    size_t check_ = 0;    // the next check to compare
    bool endCompared_ = false;
    std::string divergence_;
};

}  // namespace paddock
