#pragma once
// What a wheel shows while its tyre slides or digs in: the skid effect copies of its surfaces
// (smoke on the road, dust or grass off it), emitting from the contact patch only while the
// wheel skids on their surface, and the tyre marks it lays on the road. It reads the wheel's
// contact and never touches the car's physics.
#include <cstdint>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Quaternion.h"
#include "platform/Ref.h"
#include "platform/physics/WheelHit.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkidMarks.h"

namespace paddock {

class WheelSkidEffects {
  public:
    /// The surface the wheel stands on, as its effects need it.
    struct Ground {
        int surface = -1;  ///< the effect copies' surface index; -1 none
        bool grounded = false;
        WheelHit hit;          ///< the contact, when grounded
        float speed = 0;       ///< of the contact patch over the ground (m/s)
        Quaternion heading;    ///< the wheel's world rotation: effects are authored in it
        bool rolling = false;  ///< the surface's effect runs whenever the wheel rolls
        bool marks = false;    ///< the surface takes tyre marks
        float sidewaySlipLimit = 0, forwardSlipLimit = 0;
    };

    /// Rolling slower than this raises no spray (m/s).
    static constexpr float kMinSpraySpeed = 2;
    /// Rolling this fast raises the full spray (m/s).
    static constexpr float kFullSpraySpeed = 25;
    /// Effects sit this far above the contact patch (m).
    static constexpr float kLift = 0.05f;

    /// How strongly the surface's effect shows, 0..1. A skid (either slip reaching its own
    /// limit: a spinning or locked wheel counts, not only a sliding one) shows as |sideways| +
    /// |forward|; a surface with a rolling effect shows at least speed / kFullSpraySpeed
    /// above kMinSpraySpeed.
    static float Strength(float sidewaysSlip, float forwardSlip, float sidewaySlipLimit,
                          float forwardSlipLimit, float speed, bool rolling);

    /// Takes the emitters in a skid effect copy made for `surface`, at their authored rates.
    void Add(int surface, GameObject& copy);
    /// One frame: the surface's effect emits from the contact patch at its strength, every
    /// other one stops (its particles play out), and a skid on a marked surface extends the
    /// wheel's mark in `store` (made when first needed).
    void Update(const Ground& ground, Scene* scene);

    /// The store the wheel last laid a mark in, or null.
    SkidMarks* marks() const { return store_.get(); }

  private:
    struct Emitter {
        int surface = -1;
        Ref<GameObject> holder;  // the copy, moved to the contact patch
        Ref<ParticleSystem> system;
        float rate = 0;  // authored emission (particles/s) at full strength
    };
    std::vector<Emitter> emitters_;
    Ref<SkidMarks> store_;
    uint64_t lastMark_ = 0;  // 0: no mark running
};

}  // namespace paddock
