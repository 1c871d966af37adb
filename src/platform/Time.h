#pragma once
// The game clock. Frame time = min(real frame time, 1/3 s) × time scale; fixed step 0.02 s.
// Inside FixedUpdate, deltaTime() reads the fixed step.
#include <cstdint>

namespace paddock {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    /// Game seconds since start-up (fixed-step time inside FixedUpdate).
    static float time();
    static double timeAsDouble();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
    static uint64_t fixedStepCount();
    static bool inFixedTimeStep();

    /// Clock state written by the frame loop.
    struct State {
        double time = 0;             // game time at the start of the current frame
        double fixedTime = 0;        // game time of the current or last fixed step
        double realTime = 0;         // seconds since start-up
        float deltaTime = 0;         // scaled frame time
        float unscaledDeltaTime = 0; // real frame time
        float fixedDeltaTime = 0.02f;
        float timeScale = 1;
        float maximumDeltaTime = 1.0f / 3.0f;
        uint64_t frameCount = 0;
        uint64_t fixedStepCount = 0;
        bool inFixedStep = false;
    };
    static State& state();
};

}  // namespace paddock
