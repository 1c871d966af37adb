#pragma once
// The race screen's on-screen driving buttons as a replay keeps them: which of them a finger
// holds, one bit per name. A recording reads the held states each frame; a playback puts the
// recorded ones back before the buttons and the player's control read them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "vehicle/UIButton.h"

namespace paddock {

class Scene;

class TouchButtons {
  public:
    static constexpr size_t kMaxButtons = 32;

    /// The buttons the player's control drives by.
    static const std::vector<std::string>& DrivingButtons();

    explicit TouchButtons(std::vector<std::string> names);

    /// Bit i set: the button named names[i] is held. A button not in `scene` reads released.
    uint32_t Held(Scene& scene);
    /// Holds or releases every button of `scene` named by the bits of `held`.
    void Hold(Scene& scene, uint32_t held);

  private:
    void Find(Scene& scene);

    std::vector<std::string> names_;
    std::vector<Ref<UIButton>> buttons_;  // in the order of names_; empty where none is
    const Scene* scene_ = nullptr;
    uint64_t stamp_ = 0;
    bool lost_ = true;  // a button found before is gone, or nothing was looked up yet
};

}  // namespace paddock
