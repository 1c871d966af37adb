#pragma once
// The HUD's live timing: the delta to the best lap at each mini-sector boundary as signed text
// with an up (slower) or down (faster) arrow, and the time gaps to the cars ahead and behind.
// The best lap's boundary times are kept for the session, per track; in a time trial the
// ghost runs the best lap of the session, so the delta is the delta to the ghost.
#include <map>
#include <string>
#include <vector>

#include "hud/LapDelta.h"
#include "hud/PassingTimes.h"

namespace paddock {

class GameObject;
class RaceUI;

class LiveTiming {
  public:
    explicit LiveTiming(RaceUI& ui) : ui_(ui) {}

    void Write(GameObject* player);
    const LapDelta& delta() const { return delta_; }
    /// The session's best laps are forgotten (a new profile, a test).
    static void ForgetSessionBests() { sessionBests_.clear(); }
    /// "Ahead 1.23 s" and the like: the gap in hundredths.
    static std::string GapText(const char* label, float seconds);

  private:
    void ShowDelta();
    void WriteGaps(GameObject* player);

    RaceUI& ui_;
    LapDelta delta_;
    PassingTimes passing_;
    std::string track_;
    int lap_ = 0;
    bool finished_ = false;
    float lapStart_ = 0;  // (m) route distance at which this lap began
    float clock_ = 0;     // (s) race time, for the gaps
    int shown_ = -1;      // the boundary whose delta is on screen
    static inline std::map<std::string, std::vector<float>> sessionBests_;
};

}  // namespace paddock
