#pragma once
// The track's centre line, sampled about every metre: either the straights and arcs of the
// source laid end to end from the origin, with the "fit" straights solved so that the loop
// closes, or a closed centripetal Catmull-Rom spline through the source's points, climbing and
// banking as the points say. On a spline the corners and the straights between them are found
// from the curvature and handed back as sections, so the rest of the builder treats both alike.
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
    float bank = 0;       ///< radians, positive lowers the right-hand side
    float grade = 0;      ///< rise per metre along the line
    int section = 0;

    /// On the ground plane.
    Vector3 forward() const;
    Vector3 right() const;
    /// The road's own frame: along the climb, across the banked surface, and its normal.
    Vector3 forward3() const;
    Vector3 right3() const;
    Vector3 up3() const;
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
    /// No climbs and no banking anywhere: the road lies in the origin's plane.
    bool flat() const { return flat_; }
    /// The sections the lap is made of: the source's own, or those found on a spline.
    const std::vector<Section>& sections() const { return sections_; }
    /// Corners, as sections that turn (a spline's count, or the source's arcs).
    int cornerCount() const;

    /// On a spline, a corner is where the curvature stays above this (1/m) ...
    static constexpr float kCornerCurvature = 1.0f / 500;
    /// ... and turns the car by at least this much (degrees).
    static constexpr float kCornerTurn = 10;

  private:
    static std::optional<CentreLine> BuildSpline(const TrackSource& source,
                                                 std::vector<std::string>& errors);
    bool FindCorners(const TrackSource& source, std::vector<std::string>& errors);

    std::vector<Section> sections_;
    bool flat_ = true;
    std::vector<float> starts_, lengths_;
    std::vector<float> sampleS_;
    std::vector<CentrePose> samples_;
    float length_ = 0;
};

}  // namespace paddock::trackbuilder
