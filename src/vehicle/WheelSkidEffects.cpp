/*
 * Drives a wheel's particle emitters and skid marks from its ground contact. Add registers the
 * particle systems of a copy under a surface; Update plays those of the current surface and stops
 * the others. Strength is worked out with rolling spray for the particles and from slip alone for
 * the marks.
 */
#include "vehicle/WheelSkidEffects.h"

#include <algorithm>
#include <cmath>

#include "platform/Mathf.h"
#include "platform/Transform.h"

namespace paddock {

// One slip reaching its limit is enough, and then both count: with limits of 0.4 and 0.5, slips of
// -0.45 and 0.2 give 0.65, while 0.3 and 0.3 give 0. Rolling can only raise the result.
float WheelSkidEffects::Strength(float sidewaysSlip, float forwardSlip, float sidewaySlipLimit,
                                 float forwardSlipLimit, float speed, bool rolling) {
    const float side = std::fabs(sidewaysSlip), forward = std::fabs(forwardSlip);
    const bool skidding = side >= sidewaySlipLimit || forward >= forwardSlipLimit;
    float strength = skidding ? Mathf::Clamp01(side + forward) : 0;
    if (rolling && speed >= kMinSpraySpeed)
        strength = std::max(strength, Mathf::Clamp01(speed / kFullSpraySpeed));
    return strength;
}

void WheelSkidEffects::Add(int surface, GameObject& copy) {
    for (ParticleSystem* system : copy.GetComponentsInChildren<ParticleSystem>(true)) {
        // The starting rate is kept because Update overwrites emissionRate; scaling the live value
        // would compound from call to call.
        emitters_.push_back({surface, &copy, system, system->emissionRate});
        // Quiet until the wheel skids.
        system->Stop();
    }
}

void WheelSkidEffects::Update(const Ground& ground, Scene* scene) {
    const WheelHit& hit = ground.hit;
    float skid = 0, strength = 0;
    // In the air or on a negative surface both values stay 0, which stops the emitters and ends
    // the marks below.
    if (ground.grounded && ground.surface >= 0) {
        skid = Strength(hit.sidewaysSlip, hit.forwardSlip, ground.sidewaySlipLimit,
                        ground.forwardSlipLimit, 0, false);
        strength = ground.rolling
                       ? Strength(hit.sidewaysSlip, hit.forwardSlip, ground.sidewaySlipLimit,
                                  ground.forwardSlipLimit, ground.speed, true)
                       : skid;
    }
    for (Emitter& e : emitters_) {
        ParticleSystem* system = e.system.get();
        if (!system) continue;
        if (strength <= 0 || e.surface != ground.surface) {
            if (system->isPlaying()) system->Stop();
            continue;
        }
        if (GameObject* holder = e.holder.get()) {
            holder->transform()->SetPositionAndRotation(hit.point + hit.normal * kLift,
                                                        ground.heading);
        }
        system->emissionRate = e.rate * strength;
        if (!system->isPlaying()) system->Play();
    }

    // Marks come from the skid alone, never from rolling over loose ground.
    if (!ground.marks || skid <= 0) {
        // The next skid then hands the store 0 instead of the mark where this one ended.
        lastMark_ = 0;
        return;
    }
    // Looked up on the first skid that needs it, and tried again while none is held.
    if (!store_ && scene) store_ = SkidMarks::Of(*scene);
    if (SkidMarks* store = store_.get()) {
        lastMark_ = store->Add(hit.point, hit.normal, skid, lastMark_);
    }
}

}  // namespace paddock
