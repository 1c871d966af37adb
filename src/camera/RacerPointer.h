#pragma once
// A marker that follows one racer's horizontal position at a fixed height.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"

namespace paddock {

class RacerPointer : public Component {
  public:
    Ref<GameObject> target;  ///< set by the race manager
    float height = 25;       ///< (m) above the pointer's own starting height

    static void Reflect(TypeBuilder<RacerPointer>& t) {
        t.Field("target", &RacerPointer::target).Field("height", &RacerPointer::height);
    }

    void Start() override;
    void Update() override;

  private:
    float wantedHeight = 0;
};

}  // namespace paddock
