#pragma once
// Gain staging of the effects' loops. A grid of cars bunched round the ear plays eighteen engine
// loops (and their skids) at once; at the levels one car is mixed for, they sum past full scale.
// Each frame the loops' heard levels (the clip's peak × the source's volume × its distance
// attenuation) are combined into one level, and when that passes the loops' headroom all loops
// are turned down together to fit it. A loop alone is heard as authored, however loud: the
// crowd is turned down to the level of its loudest member at most. One-shots (the race's cues,
// crashes) and the music are left alone, so the cues stay clear above the engines. The gain follows
// its target smoothly, quicker down than up, so the engines neither jump nor pump as cars pass.
#include <vector>

namespace paddock {

class GainStage {
  public:
    /// The combined level the loops may reach: the rest of full scale is kept for the cues, a
    /// crash and the music on top of them.
    static constexpr float kHeadroom = 0.3f;
    /// (s) time constants of the gain going down (a crowd arrives) and back up (it leaves).
    static constexpr float kAttack = 0.1f;
    static constexpr float kRelease = 0.5f;

    /// Gain of a source whose blend is `spatialBlend` heard at `distance`: full inside
    /// `minDistance`, then minDistance / distance down to `maxDistance`, where it stops
    /// falling; a 2D source is not attenuated.
    static float Attenuation(float distance, float spatialBlend, float minDistance,
                             float maxDistance);
    /// The level of loops sounding at once at these heard levels. The loops start at spread
    /// points of their clips and run at their own pitches, so they add as unrelated signals
    /// (by power), not in step; negative or non-finite levels count as silence.
    static float CombinedLevel(const std::vector<float>& levels);
    /// The gain that brings loops at these heard levels under the headroom, or down to their
    /// loudest one if that alone is louder; 1 when they fit.
    static float TargetGain(const std::vector<float>& levels);

    /// Moves the gain toward `target` over `seconds`; returns the new gain.
    float Advance(float target, float seconds);
    float gain() const { return gain_; }
    void Reset() { gain_ = 1.0f; }

  private:
    float gain_ = 1.0f;
};

}  // namespace paddock
