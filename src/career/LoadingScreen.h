#pragma once
// The loading screen shown while a track scene loads in the background.
#include <string>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/ui/Slider.h"

namespace paddock {

class LoadingScreen {
  public:
    /// The menu's authored widgets and its progress read-out; the menu owns them.
    struct Widgets {
        const Ref<GameObject>& ProgressPanel;
        const Ref<Slider>& ProgressBar;  ///< 0..100
        int& loadProgress;               ///< (%)
    };

    explicit LoadingScreen(const Widgets& widgets) : w_(widgets) {}

    /// Shows the panel and follows the load of `level` frame by frame until it is done; the
    /// menu that runs it outlives it.
    Routine Show(std::string level);

  private:
    Widgets w_;
};

}  // namespace paddock
