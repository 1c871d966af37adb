/*
 * Answers clock queries from one shared state that the frame loop writes. While its fixed-step
 * flag is set, deltaTime and the game time come from the fixed-step fields.
 */
#include "platform/Time.h"

namespace paddock {

Time::State& Time::state() {
    static State s;
    return s;
}
float Time::deltaTime() {
    const State& s = state();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
    const State& s = state();
    return s.inFixedStep ? s.fixedTime : s.time;
}
float Time::realtimeSinceStartup() { return static_cast<float>(state().realTime); }
float Time::timeScale() { return state().timeScale; }
// A negative scale is stored as 0: -0.5 gives 0, while 0.5 is kept as it is.
void Time::SetTimeScale(float scale) { state().timeScale = scale < 0 ? 0 : scale; }
uint64_t Time::frameCount() { return state().frameCount; }
uint64_t Time::fixedStepCount() { return state().fixedStepCount; }
bool Time::inFixedTimeStep() { return state().inFixedStep; }

}  // namespace paddock
