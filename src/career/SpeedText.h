#pragma once
// A menu text that names a speed, written in the player's speed unit: its `format` with
// "{speed}" standing for the speed and the unit ("+50 mph", "+80 km/h"). It sits on the text
// object it writes, and follows a unit changed while it is shown.
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Kept.h"
#include "platform/TypeRegistry.h"

namespace paddock {

class SpeedText : public Component {
  public:
    static void Reflect(TypeBuilder<SpeedText>& t);

    std::string format;  ///< the text, with "{speed}" where the speed and its unit go
    float speed = 0;     ///< (mph)

    void OnEnable() override { Write(); }
    void Update() override { Write(); }

  private:
    void Write();

    Kept<uint64_t, std::string> text_;  // made again when the profile changes
};

}  // namespace paddock
