/*
 * Keeps the registered race services in one shared state that the setters fill and the queries
 * read.
 */
#include "vehicle/RaceContext.h"

#include <utility>

namespace paddock {

RaceContext::State& RaceContext::state() {
    static State s;
    return s;
}

void RaceContext::SetRaceManager(Component* raceManager) {
    state().raceManager = raceManager;
}

void RaceContext::SetCameraSwitcher(Component* switcher, CameraChangedQuery cameraChanged) {
    state().cameraSwitcher = switcher;
    state().cameraChanged = std::move(cameraChanged);
}

bool RaceContext::RaceManagerExists() {
    return static_cast<bool>(state().raceManager);
}

bool RaceContext::CameraChanged() {
    const State& s = state();
    // The handle is tested before the callback, so the query of a destroyed switcher is not
    // called.
    return s.cameraSwitcher && s.cameraChanged && s.cameraChanged();
}

}  // namespace paddock
