#pragma once
// The track's centre line: the straights and arcs of the source laid end to end from the
// origin, with the "fit" straights solved so that the loop closes, sampled about every metre.
#include <optional>
#include <string>
#include <vector>

#include "TrackSource.h"
#include "platform/Vector3.h"

namespace paddock::trackbuilder {

struct CentrePose {
    Vector3 position;
    float heading = 0;    ///< radians, 0 along +z, growing to the right; continuous over the lap
    float curvature = 0;  ///< 1/m, positive turning right
    int section = 0;

    Vector3 forward() const;
    Vector3 right() const;
};

class CentreLine {
  public:
    /// Lays out the sections; fails when the loop does not close or cannot be fitted.
    static std::optional<CentreLine> Build(const TrackSource& source,
                                           std::vector<std::string>& errors);

    float length() const { return length_; }
    /// The pose `s` metres along the line; any `s`, it wraps.
    CentrePose At(float s) const;
    /// Wraps a distance into [0, length).
    float Wrap(float s) const;
    float sectionStart(int section) const { return starts_[section]; }
    float sectionLength(int section) const { return lengths_[section]; }
    int sectionCount() const { return static_cast<int>(lengths_.size()); }
    /// Nearest sample to a point on the ground plane: its distance along the line and the
    /// signed lateral offset (positive to the right).
    void Nearest(Vector3 p, float& s, float& lateral) const;

  private:
    std::vector<float> starts_, lengths_;
    std::vector<float> sampleS_;
    std::vector<CentrePose> samples_;
    float length_ = 0;
};

}  // namespace paddock::trackbuilder
