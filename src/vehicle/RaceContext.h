#pragma once
// What a car needs to know of the race scene around it: whether a race manager runs the scene,
// and whether the cockpit camera is shown. Each service registers itself when it wakes; the
// handles are weak, so a service destroyed with its scene reads as absent without unregistering.
#include <functional>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paddock {

class RaceContext {
  public:
    using CameraChangedQuery = std::function<bool()>;

    /// The race manager of the scene (RaceManager.instance).
    static void SetRaceManager(Component* raceManager);
    /// The camera switcher and how to read its `CameraChanged` flag.
    static void SetCameraSwitcher(Component* switcher, CameraChangedQuery cameraChanged);

    static bool RaceManagerExists();
    /// The cockpit flag of the camera switcher; false without a switcher.
    static bool CameraChanged();

  private:
    struct State {
        Ref<Component> raceManager;
        Ref<Component> cameraSwitcher;
        CameraChangedQuery cameraChanged;
    };
    static State& state();
};

}  // namespace paddock
