#pragma once
// Sits on a car beside its controller: a hard knock against something fixed (a barrier, a wall)
// throws a short burst of sparks from the contact, more the harder the hit. Cars touching each
// other throw none. It draws its particles from the car's own emitter, so a hit never
// allocates, and it never touches the car's physics or the race's random numbers.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/render/ParticleSystem.h"

namespace paddock {

class CollisionSparks : public Component {
  public:
    Ref<ParticleSystem> sparks;  ///< the car's spark emitter, silent between hits
    float minImpactSpeed = 4;    ///< slower knocks throw nothing (m/s)
    float sparksPerMps = 1.5f;   ///< burst size per m/s of impact speed
    int maxBurst = 40;           ///< sparks in the hardest burst

    static void Reflect(TypeBuilder<CollisionSparks>& t) {
        t.Field("sparks", &CollisionSparks::sparks)
            .Field("minImpactSpeed", &CollisionSparks::minImpactSpeed)
            .Field("sparksPerMps", &CollisionSparks::sparksPerMps)
            .Field("maxBurst", &CollisionSparks::maxBurst);
    }

    /// Sparks of a knock at `impactSpeed` (m/s): none below minImpactSpeed, else more the
    /// harder, up to maxBurst.
    int BurstSize(float impactSpeed) const;

    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace paddock
