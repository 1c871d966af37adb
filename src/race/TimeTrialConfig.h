#pragma once
// The rolling start of the player's car: the computer driver takes it to the finish line
// ("Auto Drive..."); crossing the line gives the start signal and hands the car to the player.
#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace paddock {

class TimeTrialConfig : public Component {
  public:
    void Start() override;
    void OnTriggerEnter(Collider* other) override;
    Routine StartTimeTrial();

  private:
    bool starting_ = false;  // one crossing starts the race; a second collider must not again
};

}  // namespace paddock
