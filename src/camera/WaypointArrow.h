#pragma once
// Turns the 3D arrow (the object "WaypointArrow", under a camera) toward the next route node
// the player has to reach; hides it after the finish and while its camera is off.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"

namespace paddock {

class Statistics;

class WaypointArrow : public Component {
  public:
    float rotateSpeed = 2;  ///< catch-up rate per second (not a fixed turn rate)

    static void Reflect(TypeBuilder<WaypointArrow>& t) {
        t.Field("rotateSpeed", &WaypointArrow::rotateSpeed);
    }

    void Start() override;
    void Update() override;

  private:
    Ref<Statistics> _stats;
    Ref<GameObject> waypointArrow;
};

}  // namespace paddock
