#pragma once
// Records every race the game runs from its menu, so the player can save it as a replay from
// the results panel. When a track scene is about to wake, the race is made reproducible from
// there: the clock starts again as in a fresh game, the random numbers from a fresh seed, and
// the replay keeps that seed, the profile as the race found it (with the race options the menu
// stored) and from then on every frame's time and input, as the runner's recorder does.
// Leaving the track drops the recording.
//
// Not recorded: clicks and touches on the race screen's buttons (the pause panel, the screen's
// pause and reset buttons, the touch driving buttons) and the pause when the window loses the
// focus; a race that had them plays back otherwise, and its playback says so. Keys, game
// controllers and the tilt are recorded.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/ReplayRecorder.h"
#include "engine/core/EngineSystem.h"

namespace paddock {

class WindowRaceRecorder : public EngineSystem {
  public:
    /// `replays` is the folder saved replays go to; every race starts from `seed` when one is
    /// given, else from a fresh one.
    WindowRaceRecorder(std::string replays, std::optional<uint64_t> seed);
    ~WindowRaceRecorder() override;

    void OnSceneAwaking(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;
    void BeginFrame(Scene& scene) override;
    void FixedStep(Scene& scene, float dt) override;

    bool recording() const { return recorder_ != nullptr; }
    uint64_t seed() const { return seed_; }
    /// Writes the race so far to `<replays>/<track>-<date>-<time>.replay`; true with the file
    /// in `where`, else false with the reason there.
    bool Save(std::string& where);
    /// The file name for a race on `track` saved at `when` (seconds since the epoch, local
    /// time), without the folder.
    static std::string FileName(const std::string& track, long long when);

  private:
    std::string replays_;
    std::optional<uint64_t> fixedSeed_;
    std::string contentHash_;  // worked out once, at the first save
    std::unique_ptr<ReplayRecorder> recorder_;
    std::string track_;
    uint64_t seed_ = 0;
};

}  // namespace paddock
