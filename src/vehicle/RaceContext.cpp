#include "vehicle/RaceContext.h"

#include <utility>

namespace paddock {

RaceContext::State& RaceContext::state() {
    static State s;
    return s;
}

void RaceContext::SetRaceManager(Component* raceManager) { state().raceManager = raceManager; }

void RaceContext::SetCameraSwitcher(Component* switcher, CameraChangedQuery cameraChanged) {
    state().cameraSwitcher = switcher;
    state().cameraChanged = std::move(cameraChanged);
}

void RaceContext::SetSoundManager(Component* soundManager, ClipPlayer playClip) {
    state().soundManager = soundManager;
    state().playClip = std::move(playClip);
}

bool RaceContext::RaceManagerExists() { return static_cast<bool>(state().raceManager); }

bool RaceContext::CameraChanged() {
    const State& s = state();
    return s.cameraSwitcher && s.cameraChanged && s.cameraChanged();
}

bool RaceContext::SoundManagerExists() { return state().soundManager && state().playClip; }

void RaceContext::PlayClip(const std::shared_ptr<AudioClip>& clip, Vector3 position, float volume) {
    if (SoundManagerExists()) state().playClip(clip, position, volume);
}

}  // namespace paddock
