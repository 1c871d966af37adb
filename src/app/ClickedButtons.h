#pragma once
// The race screen's on-screen buttons that act on a click (pause, respawn, camera, the pause
// panel's) as a replay keeps them: which were clicked in a frame, by index into the names. A
// recording listens to them; a playback clicks the recorded ones at the same point of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/ui/Button.h"

namespace paddock {

class Scene;

class ClickedButtons {
  public:
    static constexpr size_t kMaxNames = 64;
    static constexpr size_t kMaxClicksPerFrame = 16;

    static const std::vector<std::string>& RaceScreenButtons();

    explicit ClickedButtons(std::vector<std::string> names);
    ~ClickedButtons();
    ClickedButtons(const ClickedButtons&) = delete;
    ClickedButtons& operator=(const ClickedButtons&) = delete;

    /// Listens to the buttons of `scene` not heard yet, and moves the clicks heard since the
    /// last call into `out` (its storage reused).
    void TakeClicks(Scene& scene, std::vector<uint8_t>& out);
    /// Clicks the active button of each name in `clicks`, in order.
    void Click(const std::vector<uint8_t>& clicks);

  private:
    struct Hook {
        Ref<Button> button;
        int listener = 0;
    };
    void Listen(Scene& scene);

    std::vector<std::string> names_;
    std::vector<Hook> hooks_;
    std::shared_ptr<std::vector<uint8_t>> heard_;  // shared with the listeners, which outlive us
    const Scene* scene_ = nullptr;
    uint64_t stamp_ = 0;
    bool listened_ = false;
};

}  // namespace paddock
