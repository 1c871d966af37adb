#pragma once
// What a car needs from the scene services that are built above the vehicle library: whether a
// race manager runs the scene, whether the cockpit camera is shown, and the sound manager's
// positioned clips. Each service registers itself when it wakes; the handles are weak, so a
// service that is destroyed with its scene reads as absent without unregistering.
#include <functional>
#include <memory>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Vector3.h"
#include "platform/audio/AudioClip.h"

namespace paddock {

class RaceContext {
public:
    using CameraChangedQuery = std::function<bool()>;
    using ClipPlayer =
        std::function<void(const std::shared_ptr<AudioClip>& clip, Vector3 position, float volume)>;

    /// The race manager of the scene (RaceManager.instance).
    static void SetRaceManager(Component* raceManager);
    /// The camera switcher and how to read its `CameraChanged` flag.
    static void SetCameraSwitcher(Component* switcher, CameraChangedQuery cameraChanged);
    /// The sound manager and its `PlayClip`.
    static void SetSoundManager(Component* soundManager, ClipPlayer playClip);

    static bool RaceManagerExists();
    /// The cockpit flag of the camera switcher; false without a switcher.
    static bool CameraChanged();
    static bool SoundManagerExists();
    /// Plays through the sound manager; nothing without one.
    static void PlayClip(const std::shared_ptr<AudioClip>& clip, Vector3 position, float volume);

private:
    struct State {
        Ref<Component> raceManager;
        Ref<Component> cameraSwitcher;
        CameraChangedQuery cameraChanged;
        Ref<Component> soundManager;
        ClipPlayer playClip;
    };
    static State& state();
};

}  // namespace paddock
