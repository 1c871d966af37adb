#pragma once
// How far along the route a racer has come, its race completion for the ranking, and the
// look-ahead target that the computer driver steers at and the statistics check nodes with.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "race/WaypointCircuit.h"

namespace paddock {

class ProgressTracker : public Component {
  public:
    static void Reflect(TypeBuilder<ProgressTracker>& t) {
        // Stored with the car template, not offered to the designer.
        t.Field("lookAheadForTargetOffset", &ProgressTracker::lookAheadForTargetOffset)
            .Field("lookAheadForTargetFactor", &ProgressTracker::lookAheadForTargetFactor)
            .Field("lookAheadForSpeedOffset", &ProgressTracker::lookAheadForSpeedOffset)
            .Field("lookAheadForSpeedFactor", &ProgressTracker::lookAheadForSpeedFactor);
    }

    Ref<GameObject> target;      ///< the look-ahead target, made at creation
    float progressDistance = 0;  ///< (m) along the route, not wrapped per lap
    float raceCompletion = 0;    ///< (%) of the whole race, at most 100, in hundredths

    WaypointCircuit::RoutePoint progressPoint() const { return progressPoint_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    Ref<WaypointCircuit> circuit;
    float lookAheadForTargetOffset = 20;    ///< (m) at standstill
    float lookAheadForTargetFactor = 0.1f;  ///< (m per m/s)
    float lookAheadForSpeedOffset = 20;     ///< (m)
    float lookAheadForSpeedFactor = 0.5f;   ///< (m per m/s)
    Vector3 lastPosition;  ///< the car's place in the last frame; where it stood at its start
    float speed = 0;       ///< (m/s) smoothed
    WaypointCircuit::RoutePoint progressPoint_{Vector3(), Vector3()};
    // The route segments of the three places asked about every frame, tried first next time.
    int targetSegment_ = -1, aheadSegment_ = -1, progressSegment_ = -1;
};

}  // namespace paddock
