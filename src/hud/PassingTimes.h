#pragma once
// Gaps between racers from the race clock at which each passed the same points of the route:
// boundaries every `spacing` metres of route distance (not wrapped per lap). The gap to the
// car ahead is how long ago it passed the last boundary the player passed; the gap to the car
// behind is how long after the player it passed its own last boundary.
#include <unordered_map>
#include <vector>

namespace paddock {

class PassingTimes {
  public:
    explicit PassingTimes(float spacing = 0) { SetSpacing(spacing); }
    void SetSpacing(float spacing);
    float spacing() const { return spacing_; }

    /// Racer `id` at `distance` metres along the route at race clock `clock` seconds. Boundaries
    /// crossed since its last sample are timed by interpolation; going back records nothing.
    void Record(const void* id, float distance, float clock);
    /// Seconds by which `ahead` leads `me` at the last boundary `me` passed; false without one.
    bool GapAhead(const void* me, const void* ahead, float& gap) const;
    /// Seconds by which `me` leads `behind` at the last boundary `behind` passed.
    bool GapBehind(const void* me, const void* behind, float& gap) const;
    void Clear() { racers_.clear(); }

  private:
    struct Racer {
        std::vector<float> times;  // entry k: boundary k + 1
        float lastDistance = 0, lastClock = 0;
        bool sampled = false;
    };
    const Racer* Find(const void* id) const;
    float spacing_ = 0;
    std::unordered_map<const void*, Racer> racers_;
};

}  // namespace paddock
