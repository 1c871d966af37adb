#pragma once
// The live delta: a lap split into mini-sectors by distance along the route, the lap clock
// taken at each boundary (the last boundary is the line), and the difference at each boundary
// to a reference lap (the best lap, or in a time trial the ghost's lap, which is that best).
#include <string>
#include <vector>

namespace paddock {

class LapDelta {
  public:
    static constexpr int kSectors = 20;

    /// How the current lap stands at a boundary against the reference.
    enum class Trend { Even, Slower, Faster };

    explicit LapDelta(int sectors = kSectors) : sectors_(sectors < 1 ? 1 : sectors) {}

    int sectors() const { return sectors_; }
    /// Starts a lap of `lapLength` metres: its boundaries lie at k × lapLength / sectors.
    void StartLap(float lapLength);
    /// The car at `lapDistance` metres into the lap at `lapTime` seconds. Boundaries passed
    /// since the last sample get the time interpolated between the two samples; going back
    /// (a respawn) records nothing. The line's boundary is left to FinishLap.
    void Sample(float lapDistance, float lapTime);
    /// The line crossed at `lapTime`: the last boundary gets that time, and a lap with every
    /// boundary timed that beats the reference (or meets none) becomes the reference.
    void FinishLap(float lapTime);

    /// Boundary times of the lap under way; -1 where not reached yet.
    const std::vector<float>& current() const { return current_; }
    const std::vector<float>& reference() const { return reference_; }
    /// Replaces the reference (a stored or ghost lap); a list of another length clears it.
    void SetReference(std::vector<float> times);
    bool hasReference() const { return !reference_.empty(); }

    /// The last boundary reached in this lap (0-based), -1 before the first.
    int lastBoundary() const { return last_; }
    /// Current minus reference at boundary `k`; false when either is missing.
    bool DeltaAt(int k, float& delta) const;
    /// Whether the shown difference (in hundredths) is a gain, a loss or nothing.
    static Trend TrendOf(float delta);
    /// "+0.42", "−0.18" (U+2212 MINUS SIGN), "+0.00": hundredths, rounded.
    static std::string Format(float delta);

  private:
    int sectors_;
    float sectorLength_ = 0;
    float lastDistance_ = 0, lastTime_ = 0;
    int last_ = -1;
    std::vector<float> current_;
    std::vector<float> reference_;
};

}  // namespace paddock
