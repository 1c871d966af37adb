#pragma once
// Records the player's car pose every physics step, and on a ghost copy replays a recorded lap
// one sample per step, destroying the ghost when the lap is over.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldTraits.h"
#include "platform/GameObject.h"
#include "platform/Quaternion.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/Vector3.h"

namespace paddock {

class GhostVehicle : public Component {
  public:
    /// One sample; shared between the lap lists by reference.
    struct VehiclePositions {
        Vector3 pos;       ///< world position
        Quaternion rot;    ///< world rotation
        Vector3 wheelRot;  ///< local Euler angles of the first wheel model (degrees)
        VehiclePositions(Vector3 p, Quaternion r, Vector3 w) : pos(p), rot(r), wheelRot(w) {}
    };
    using Sample = std::shared_ptr<VehiclePositions>;

    static void Reflect(TypeBuilder<GhostVehicle>& t);

    // Public so that a copy of the car carries the recording it is going to replay.
    std::vector<Sample> vehiclePosition;
    std::vector<Sample> vehiclePositionCache;  ///< the best lap so far
    std::vector<Ref<GameObject>> vehicleWheels;
    bool record = false;
    bool play = false;

    void Start() override;
    void FixedUpdate() override;
    void Playback();
    void CacheValues();
    void UseCachedValues();
    void ClearValues();

  private:
    int progress = 0;  // index of the sample last replayed
};

/// Samples are copied by reference (they never change once recorded) and dumped as
/// {"pos", "rot", "wheelRot"}.
template <>
struct FieldTraits<GhostVehicle::Sample> {
    static nlohmann::json Save(const GhostVehicle::Sample& s);
    static void Load(GhostVehicle::Sample& s, const nlohmann::json& j, LoadContext& ctx);
    static void Copy(GhostVehicle::Sample& d, const GhostVehicle::Sample& s, CloneContext&) {
        d = s;
    }
};

}  // namespace paddock
