#pragma once
// A zone of the track that slows the player's car: raises "OFFROAD" in the profile store while
// the player is inside; the car controller reads it.
#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace paddock {

class OffRoad : public Component {
  public:
    void Start() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
};

}  // namespace paddock
